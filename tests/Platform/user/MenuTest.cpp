// Pop-up menus: items and states as the dialog hook sees them, the chosen command arriving as
// WM_COMMAND; and on the test's own X screen a GTK menu at the point, clicked with xdotool.
#include <gtest/gtest.h>

#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "Platform/user/Display.h"
#include "Platform/user/Menus.h"
#include "Platform/user/User.h"
#include "TestWindow.h"
#include "support/VirtualScreen.h"

namespace {

struct Recorded {
  std::vector<Platform::MenuItem> items;
  std::vector<Platform::MenuItem> sub;
  POINT point{};
  HWND owner = nullptr;
};

HMENU SampleMenu() {
  HMENU sub = CreatePopupMenu();
  AppendMenuW(sub, MF_STRING | MF_CHECKED, 21, L"Online");
  AppendMenuW(sub, MF_STRING, 22, L"Away");
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, 11, L"&Open");
  AppendMenuW(menu, MF_STRING | MF_GRAYED, 12, L"Copy");
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), L"Status");
  return menu;
}

std::vector<WPARAM> Commands(HWND window) {
  std::vector<WPARAM> commands;
  MSG msg;
  while (PeekMessageW(&msg, window, WM_COMMAND, WM_COMMAND, PM_REMOVE)) commands.push_back(msg.wParam);
  return commands;
}

TEST(PopupMenu, TheHookSeesItemsAndStatesAndItsChoiceArrivesAsACommand) {
  HWND owner = UserTest::CreateTestWindow(UserTest::Default);
  HMENU menu = SampleMenu();
  EXPECT_EQ(EnableMenuItem(menu, 11, MF_BYCOMMAND | MF_GRAYED), static_cast<DWORD>(MF_ENABLED));
  EXPECT_EQ(EnableMenuItem(menu, 11, MF_BYCOMMAND | MF_ENABLED), static_cast<DWORD>(MF_GRAYED));
  EXPECT_EQ(CheckMenuItem(menu, 22, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED))
      << "found in the sub-menu";
  EXPECT_EQ(EnableMenuItem(menu, 99, MF_BYCOMMAND | MF_GRAYED), static_cast<DWORD>(-1));

  Recorded seen;
  UINT answer = 22;
  Platform::ScopedDialogHook hook([&](const Platform::DialogRequest& request) -> INT_PTR {
    EXPECT_EQ(request.kind, L"TrackPopupMenu");
    seen.items = Platform::MenuItems(request.menu);
    if (seen.items.size() == 4) seen.sub = Platform::MenuItems(seen.items[3].popup);
    seen.point = request.point;
    seen.owner = request.owner;
    return answer;
  });
  ASSERT_TRUE(TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, 40, 50, 0, owner, nullptr));
  ASSERT_EQ(seen.items.size(), 4u);
  EXPECT_EQ(seen.items[0].text, L"&Open");
  EXPECT_EQ(seen.items[0].id, 11u);
  EXPECT_EQ(seen.items[0].state, 0u);
  EXPECT_EQ(seen.items[1].state, static_cast<UINT>(MF_GRAYED));
  EXPECT_EQ(seen.items[2].state, static_cast<UINT>(MF_SEPARATOR));
  EXPECT_EQ(seen.items[3].state, static_cast<UINT>(MF_POPUP));
  ASSERT_EQ(seen.sub.size(), 2u);
  EXPECT_EQ(seen.sub[0].state, static_cast<UINT>(MF_CHECKED));
  EXPECT_EQ(seen.sub[1].state, static_cast<UINT>(MF_CHECKED));
  EXPECT_EQ(seen.point.x, 40);
  EXPECT_EQ(seen.point.y, 50);
  EXPECT_EQ(seen.owner, owner);
  EXPECT_EQ(Commands(owner), (std::vector<WPARAM>{22}));

  // What a user cannot choose is not chosen: a grey item, a separator's 0, an unknown command.
  for (UINT grey : {12u, 0u, 77u}) {
    answer = grey;
    EXPECT_TRUE(TrackPopupMenu(menu, 0, 0, 0, 0, owner, nullptr));
    EXPECT_TRUE(Commands(owner).empty()) << grey;
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), 0);
  }
  answer = 11;
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), 11);
  EXPECT_TRUE(Commands(owner).empty()) << "a returned command is not also posted";

  HMENU sub = GetSubMenu(menu, 3);
  EXPECT_TRUE(DestroyMenu(menu));
  EXPECT_FALSE(IsMenu(menu));
  EXPECT_FALSE(IsMenu(sub)) << "a menu takes its sub-menus with it";
  EXPECT_FALSE(TrackPopupMenu(menu, 0, 0, 0, 0, owner, nullptr));
  DestroyWindow(owner);
}

TEST(PopupMenuOnScreen, OpensAtThePointAndAClickDeliversItsCommand) {
  std::string why;
  if (!TestEnv::UseVirtualScreen(&why)) GTEST_SKIP() << "no virtual screen: " << why;
  if (access("/usr/bin/xdotool", X_OK) != 0) GTEST_SKIP() << "xdotool is not installed";
  HWND owner = UserTest::CreateTestWindow(UserTest::Default, nullptr, WS_POPUP | WS_VISIBLE);
  MoveWindow(owner, 20, 20, 300, 200, TRUE);
  ShowWindow(owner, SW_SHOW);
  ASSERT_TRUE(Platform::HasDisplay());
  // Let the window reach the screen.
  for (int i = 0; i < 200 && !Platform::user::NativeWindowOf(owner); ++i) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    usleep(5000);
  }
  ASSERT_NE(Platform::user::NativeWindowOf(owner), nullptr);
  for (int i = 0; i < 40; ++i) {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    usleep(5000);
  }

  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, 31, L"First");
  AppendMenuW(menu, MF_STRING | MF_GRAYED, 32, L"Grey");
  // The other program clicks where the first item shows; the menu's own loop runs meanwhile.
  std::thread user([] {
    usleep(600000);  // the menu's grab and mapping; a slower screen only makes the click late
    std::system("xdotool mousemove 140 112 sleep 0.2 mousemove 142 114 click 1 >/dev/null 2>&1");
  });
  const BOOL chosen = TrackPopupMenu(menu, TPM_RETURNCMD, 120, 100, 0, owner, nullptr);
  user.join();
  EXPECT_EQ(chosen, 31);
  DestroyMenu(menu);
  DestroyWindow(owner);
}

}  // namespace
