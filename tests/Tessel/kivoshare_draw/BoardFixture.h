// A whiteboard page in a parent window of its own, driven through the plug-in's class: a handler
// that records what the page told the host, the mouse as the window system brings it, pictures
// made for the test and the page's snapshot read back.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/gdiplus/GdiPlus.h"
#include "Platform/kernel/Clock.h"
#include "Platform/user/User.h"
#include "Tessel/kivoshare_draw/KivoShare_Draw.h"
#include "Tessel/kivoshare_draw/WhiteboardPage.h"

namespace BoardTest {

struct Changed {
  bool whole;
  int page;
  int object_id;
};

class RecordingHandler : public KivoShare_Draw::Handler {
 public:
  void OnPageAction(const char* text, int length) override;
  void OnPagesChanged(bool whole_page, int page, int object_id) override;
  void OnPageClosing() override { ++closings; }
  void OnToolReset() override { ++tool_resets; }

  std::vector<std::string> actions;
  std::vector<Changed> changes;
  int closings = 0;
  int tool_resets = 0;
  // Another page the published texts are handed to, as the meeting carries them: under the id of
  // this page's member, whom the meeting server names as their sender.
  KivoShare_Draw* forward_to = nullptr;
  ULONG sender = 0;
};

// One member's page: the plug-in object, its handler and the parent window it lives in.
class Board {
 public:
  Board(ULONG host, ULONG user, int width = 800, int height = 600, const std::wstring& document = L"");
  ~Board();
  KivoShare_Draw& draw() { return *draw_; }
  CWhiteboardPage& page() { return *draw_->Page(); }
  HWND window() const { return window_; }
  RecordingHandler handler;

 private:
  HWND parent_ = nullptr;
  HWND window_ = nullptr;
  std::unique_ptr<KivoShare_Draw> draw_;
};

class BoardTestBase : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The presenter's blank page (host and user 7, 800 × 600), made at the first call and the
  // messages of its making handled; FreshPresenter makes it anew.
  Board& Presenter();
  Board& FreshPresenter();
  // Handles what was posted to the thread's windows.
  static void Pump();
  // The mouse message at a client point of the page, with the key flags.
  static void Mouse(Board& board, UINT message, POINT point, WPARAM keys = MK_LBUTTON);
  // Press, moves and release from one point to another.
  static void Drag(Board& board, POINT from, POINT to, WPARAM keys = MK_LBUTTON);
  // A PNG of one colour in the test's folder.
  static std::wstring WritePicture(const std::string& name, int width, int height, COLORREF colour);
  // The page's snapshot, read back.
  static std::unique_ptr<Gdiplus::Bitmap> Snapshot(Board& board);
  static COLORREF At(const Gdiplus::Bitmap& picture, int x, int y);
  // Pixels in the rectangle whose colour is dark (a black stroke's).
  static int DarkIn(const Gdiplus::Bitmap& picture, int left, int top, int right, int bottom);

  Platform::ManualClock clock_{5000};

 private:
  std::optional<Board> presenter_;
};

}  // namespace BoardTest
