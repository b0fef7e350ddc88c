// The meeting splash window: its place, its progress line and its lifetime.
#include <gtest/gtest.h>

#include "Platform/htmlayout/Dom.h"
#include "Platform/user/Layered.h"
#include "Platform/user/User.h"
#include "Tessel/managers/MeetMgrFixture.h"
#include "Tessel/ui/meeting/NVSplashWindow.h"

namespace {

class MeetSplash : public MeetMgrFixture {
 protected:
  static std::wstring Bottom(HWND window) {
    return htmlayout::dom::element::root_element(window).find_first("[id='TEXT_BOTTOM']").text();
  }
};

TEST_F(MeetSplash, ShowsTheMeetingInfoTextAndItsPercentCentredAndTranslucent) {
  RECT area{0, 0, 1280, 1000};
  SystemParametersInfoW(SPI_SETWORKAREA, 0, &area, 0);
  CNVSplashWindow splash;
  HWND window = splash.Show(nullptr, 300);
  ASSERT_TRUE(window);
  RECT rect{};
  GetWindowRect(window, &rect);
  EXPECT_EQ(rect.left, (1280 - 520) / 2);
  EXPECT_EQ(rect.top, (1000 - 390) / 2);
  BYTE alpha = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(window, nullptr, &alpha, nullptr));
  EXPECT_EQ(alpha, 204);
  CoreTest::Pump();  // the first progress line it posted itself
  EXPECT_EQ(Bottom(window), Text(L"MSG_INIT_MEETINFO"));

  SendMessageW(window, 2026, 4128, 40);
  EXPECT_EQ(Bottom(window), Text(L"MSG_INIT_MEETINFO") + L"40%");
  SendMessageW(window, 2026, 4129, 100);
  EXPECT_EQ(splash.ProgressText(), Text(L"MSG_CONNECT_SVR") + L"100%");
  SendMessageW(window, 2026, 4200, 5);  // no text for it: the line stays
  EXPECT_EQ(Bottom(window), Text(L"MSG_CONNECT_SVR") + L"100%");

  SendMessageW(window, WM_LBUTTONDOWN, 0, 0);
  EXPECT_TRUE(IsWindow(window));
  SendMessageW(window, WM_KEYDOWN, 27, 0);
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(MeetSplash, ClosesAfterItsSecondsOrOnMessage2025) {
  CNVSplashWindow splash;
  HWND window = splash.Show(nullptr, 3);
  for (int tick = 0; tick < 2; ++tick) SendMessageW(window, WM_TIMER, CNVSplashWindow::kCountdownTimer, 0);
  EXPECT_TRUE(IsWindow(window));
  SendMessageW(window, WM_TIMER, CNVSplashWindow::kCountdownTimer, 0);
  EXPECT_FALSE(IsWindow(window));

  CNVSplashWindow other;
  window = other.Show(nullptr, 300);
  SendMessageW(window, 2025, 0, 0);
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(MeetSplash, AMeetingInformationWithoutAMeetingOnlyTellsTheUser) {
  CNVSplashWindow splash;
  HWND window = splash.Show(nullptr, 300);
  MeetMgr::MeetInfo info;
  int handled = 0;
  SendMessageW(window, MeetMgr::MeetInfo::kType, reinterpret_cast<WPARAM>(&info), reinterpret_cast<LPARAM>(&handled));
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(TakeNotices(), std::vector<std::wstring>{Text(L"MSG_MEET_GETMEETINFOFAILED")});
}

}  // namespace
