// The icon on the test's own X screen, in a notification area of the test's own (TestTray);
// another program clicks the docked icon.
#include <glib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "../user/TestWindow.h"
#include "Platform/notifyarea/NotifyIcon.h"
#include "Platform/user/Display.h"
#include "Platform/user/InputState.h"
#include "Platform/user/Menus.h"
#include "support/VirtualScreen.h"

// Last: it brings Xlib, whose macros would rename what the headers above declare.
#include "TestTray.h"

namespace {

const int kAreaX = TestTray::kAreaX, kAreaY = TestTray::kAreaY, kIconSize = TestTray::kIconSize;

// Runs the window messages and GLib's sources until `done` holds, `rounds` of 5 ms at most.
template <class Done>
bool RunUntil(TestTray* tray, Done done, int rounds = 1000) {
  for (int i = 0; i < rounds; ++i) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    if (tray) tray->Read();
    if (done()) return true;
    usleep(5000);
  }
  return false;
}

NOTIFYICONDATAW Record(HWND owner) {
  NOTIFYICONDATAW data{};
  data.cbSize = NOTIFYICONDATAW_V3_SIZE;
  data.hWnd = owner;
  data.uID = 1000;
  data.uFlags = NIF_MESSAGE | NIF_TIP;
  data.uCallbackMessage = 1371;
  std::wstring(L"Tessel\r\nOffline").copy(data.szTip, 127);
  return data;
}

TEST(NotificationAreaOnScreen, DocksInTheTraysAreaAnswersClicksAndLeavesWithItsWindow) {
  std::string why;
  if (!TestEnv::UseVirtualScreen(&why)) GTEST_SKIP() << "no virtual screen: " << why;
  if (access("/usr/bin/xdotool", X_OK) != 0) GTEST_SKIP() << "xdotool is not installed";
  // An owner deletes its icon as it goes, as the tray's window does, notes the icon's clicks and
  // shows its menu at the pointer on a menu request.
  static std::vector<LPARAM> clicks;
  static UINT chosen = 0;
  HWND owner = UserTest::CreateTestWindow([](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message == 1371 && wParam == 1000) clicks.push_back(lParam);
    if (message == 1371 && lParam == WM_RBUTTONUP) {
      HMENU menu = CreatePopupMenu();
      AppendMenuW(menu, MF_STRING, 32822, L"Exit");
      POINT at{};
      GetCursorPos(&at);
      chosen = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD, at.x, at.y, 0, window, nullptr));
      DestroyMenu(menu);
    }
    if (message == WM_DESTROY) {
      NOTIFYICONDATAW gone = Record(window);
      Shell_NotifyIconW(NIM_DELETE, &gone);
    }
    return UserTest::Default(window, message, wParam, lParam);
  });
  NOTIFYICONDATAW data = Record(owner);

  // No area yet: the add fails as on a desktop without a task bar.
  EXPECT_FALSE(Shell_NotifyIconW(NIM_ADD, &data));
  ASSERT_TRUE(Platform::HasDisplay());
  EXPECT_FALSE(Platform::NotifyIconOf(owner, 1000).present);

  TestTray tray;
  ASSERT_TRUE(tray.Open());
  ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));
  EXPECT_EQ(Platform::NotifyIconOf(owner, 1000).area, Platform::NotifyArea::kXEmbed);
  ASSERT_TRUE(RunUntil(&tray, [&] { return tray.docked() != 0; })) << "no docking request reached the area";
  ASSERT_TRUE(RunUntil(&tray, [&] { return tray.shown(); })) << "the docked icon did not show";
  RunUntil(&tray, [] { return false; }, 60);  // the icon takes its size and draws

  // A docked icon takes changes.
  std::wstring(L"Tessel\r\nAnn(Online)").copy(data.szTip, 127);
  EXPECT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &data));

  // A double click activates it; the right button asks for its menu, which opens at the pointer
  // over the whole screen (the owner shows nowhere), and its item is clicked.
  const int x = kAreaX + kIconSize / 2, y = kAreaY + kIconSize / 2;
  const std::string script = "xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) +
                             " sleep 0.2 click --repeat 2 --delay 120 1 sleep 0.5 click 3 sleep 0.8 mousemove " +
                             std::to_string(x + 30) + " " + std::to_string(y + 12) + " sleep 0.2 mousemove " +
                             std::to_string(x + 32) + " " + std::to_string(y + 14) + " click 1 >/dev/null 2>&1";
  std::thread user([&] { std::system(script.c_str()); });
  const auto clicked = [](LPARAM mouse) { return std::find(clicks.begin(), clicks.end(), mouse) != clicks.end(); };
  EXPECT_TRUE(RunUntil(&tray, [&] { return clicked(WM_LBUTTONDBLCLK) && chosen != 0; }));
  user.join();
  EXPECT_TRUE(clicked(WM_LBUTTONDBLCLK));
  EXPECT_TRUE(clicked(WM_RBUTTONUP));
  EXPECT_EQ(chosen, 32822u);

  DestroyWindow(owner);
  EXPECT_TRUE(RunUntil(&tray, [&] { return tray.gone(); }, 4000)) << "the docked icon stayed";
}

}  // namespace
