// What the view and frame tests share: the client's resource library (its skin pages), a running
// core for frames to register with, a work area of 1920 x 1040, and a plain window that records
// the messages it gets (a frame's parent or owner).
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "Platform/user/User.h"
#include "WebCoreFixture.h"

namespace FrameTest {

struct Received {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// A top-level window (or a child of `parent`) that keeps every message of the frame range and the
// non-client press it is sent or posted.
class RecordingWindow {
 public:
  explicit RecordingWindow(HWND parent = nullptr, RECT rect = RECT{0, 0, 400, 300});
  ~RecordingWindow();
  HWND hwnd() const { return window_; }
  // The messages at or above 4000 and WM_NCLBUTTONDOWN, in arrival order.
  std::vector<Received> got;
  bool Got(UINT message) const;

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  HWND window_ = nullptr;
};

class Fixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;
  static void Pump() { WebCoreTest::WebCore::Pump(); }

  WebCoreTest::WebCore web_{L"http://127.0.0.1:9"};
};

}  // namespace FrameTest
