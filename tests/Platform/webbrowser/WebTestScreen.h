// What the browser tests share: the process's own X screen for GTK and WebKit, WebKit's requests
// off loopback sent to a proxy that is not there, a top-level window shown on that screen, and a
// message loop pumped until a condition holds.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Platform/user/UserTypes.h"
#include "servers/http/HttpTestServer.h"

namespace WebTest {

class Screen : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs the message loop until `done` holds; true when it did. The real-time bound only keeps a
  // broken test from hanging.
  bool PumpUntil(const std::function<bool()>& done, int limitMs = 20000);
  // Runs the loop for a while, to see that something does not happen.
  void PumpFor(int ms);
  // A page served at `path` on the loopback server.
  void Serve(const std::string& path, const std::string& html);

  // "http://127.0.0.1:<port><path>" and the same server under another origin.
  std::string Url(const std::string& path) const { return server.Url(path); }
  std::string OtherOriginUrl(const std::string& path) const;

  TestHttp::Server server;
  HWND top = nullptr;  // shown at (20, 20), 600 x 400
};

// A plain child window of `parent` (any class's messages go to DefWindowProcW).
HWND MakeChild(HWND parent, const RECT& rect);

}  // namespace WebTest
