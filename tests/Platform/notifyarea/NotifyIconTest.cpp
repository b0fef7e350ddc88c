// The notification area's records as a headless process keeps them: what an icon shows, and the
// requests the shell refuses.
#include <gtest/gtest.h>

#include <string>

#include "../user/TestWindow.h"
#include "Platform/notifyarea/NotifyIcon.h"

namespace {

class NotificationArea : public ::testing::Test {
 protected:
  void SetUp() override { owner_ = UserTest::CreateTestWindow(UserTest::Default); }
  void TearDown() override {
    Platform::SetHeadlessNotifyArea(true);
    NOTIFYICONDATAW gone = Record(7);
    Shell_NotifyIconW(NIM_DELETE, &gone);
    DestroyWindow(owner_);
  }

  NOTIFYICONDATAW Record(UINT id, const std::wstring& tip = std::wstring(), UINT flags = NIF_MESSAGE | NIF_TIP) const {
    NOTIFYICONDATAW data{};
    data.cbSize = NOTIFYICONDATAW_V3_SIZE;
    data.hWnd = owner_;
    data.uID = id;
    data.uFlags = flags;
    data.uCallbackMessage = 1371;
    tip.copy(data.szTip, std::min<size_t>(tip.size(), 128));
    return data;
  }

  HWND owner_ = nullptr;
};

TEST_F(NotificationArea, KeepsWhatTheIconShowsUntilItIsDeleted) {
  NOTIFYICONDATAW data = Record(7, L"Tessel");
  data.uFlags |= NIF_ICON;
  data.hIcon = reinterpret_cast<HICON>(0x51);
  ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));
  Platform::NotifyIconState shown = Platform::NotifyIconOf(owner_, 7);
  EXPECT_TRUE(shown.present);
  EXPECT_EQ(shown.area, Platform::NotifyArea::kHeadless);
  EXPECT_EQ(shown.icon, reinterpret_cast<HICON>(0x51));
  EXPECT_EQ(shown.tip, L"Tessel");
  EXPECT_EQ(shown.callbackMessage, 1371u);

  // A change touches only what its flags name.
  NOTIFYICONDATAW change = Record(7, L"ignored", NIF_ICON);
  change.hIcon = reinterpret_cast<HICON>(0x52);
  ASSERT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &change));
  shown = Platform::NotifyIconOf(owner_, 7);
  EXPECT_EQ(shown.icon, reinterpret_cast<HICON>(0x52));
  EXPECT_EQ(shown.tip, L"Tessel");

  ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &change));
  EXPECT_FALSE(Platform::NotifyIconOf(owner_, 7).present);
}

TEST_F(NotificationArea, ReadsATipOfAFullFieldUpToItsLastCharacter) {
  NOTIFYICONDATAW data = Record(7, std::wstring(128, L'x'));
  ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));
  EXPECT_EQ(Platform::NotifyIconOf(owner_, 7).tip, std::wstring(127, L'x'));
}

TEST_F(NotificationArea, RefusesWhatTheShellRefuses) {
  NOTIFYICONDATAW first = Record(7, L"Tessel");
  ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &first));
  struct Case {
    const char* what;
    DWORD message;
    UINT id;
    bool window;
    DWORD size;
  } cases[] = {
      {"the same icon twice", NIM_ADD, 7, true, NOTIFYICONDATAW_V3_SIZE},
      {"an icon of no window", NIM_ADD, 8, false, NOTIFYICONDATAW_V3_SIZE},
      {"a record too small", NIM_ADD, 8, true, 88},
      {"a change of an icon never added", NIM_MODIFY, 8, true, NOTIFYICONDATAW_V3_SIZE},
      {"a deletion of an icon never added", NIM_DELETE, 8, true, NOTIFYICONDATAW_V3_SIZE},
      {"an unknown request", 9, 7, true, NOTIFYICONDATAW_V3_SIZE},
  };
  for (const Case& c : cases) {
    NOTIFYICONDATAW data = Record(c.id, L"other");
    data.cbSize = c.size;
    if (!c.window) data.hWnd = reinterpret_cast<HWND>(0x7fff0001);
    EXPECT_FALSE(Shell_NotifyIconW(c.message, &data)) << c.what;
  }
  EXPECT_EQ(Platform::NotifyIconOf(owner_, 7).tip, L"Tessel");
  EXPECT_FALSE(Platform::NotifyIconOf(owner_, 8).present);
}

TEST_F(NotificationArea, ADesktopWithoutATaskBarTakesNoIcon) {
  Platform::SetHeadlessNotifyArea(false);
  NOTIFYICONDATAW data = Record(7, L"Tessel");
  EXPECT_FALSE(Shell_NotifyIconW(NIM_ADD, &data));
  EXPECT_FALSE(Platform::NotifyIconOf(owner_, 7).present);
  Platform::SetHeadlessNotifyArea(true);
  EXPECT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));
}

}  // namespace
