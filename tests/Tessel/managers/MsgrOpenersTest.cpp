#include <gtest/gtest.h>

#include "Common/ConfigMgr.h"
#include "MsgrFixture.h"
#include "Platform/htmlayout/Dom.h"
#include "Platform/kernel/Clock.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tools.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/ui/main/CfgUser.h"
#include "Tessel/ui/main/ProfilePage.h"
#include "Tessel/ui/main/NotifyWnd.h"
#include "Tessel/ui/main/WebView.h"
#include "support/TestSupport.h"

namespace MsgrTest {
namespace {

class MsgrOpeners : public MsgrCoreFixture {
 protected:
  void TearDown() override {
    for (const wchar_t* key : {L"news", L"search", L"user_info"}) GetAppConfig()->SetString(L"im", key, L"");
    GetAppConfig()->SetInt(L"config", L"sound", 0);
    MsgrCoreFixture::TearDown();
  }
  HWND WebFrame() { return core_->QueryFrame(CWebView::kFrameKind, 0, 0, nullptr); }
  // Closes the frame found and tells whether another of that kind is left.
  bool AnotherLeftAfterClosing(HWND frame, int kind) {
    DestroyWindow(frame);
    return core_->QueryFrame(kind, 0, 0, nullptr) != nullptr;
  }
  MsgrMgr* mgr_ = MsgrMgr::Instance();
};

TEST_F(MsgrOpeners, NewsTwiceWithTheSameAddressOpensOneWebFrame) {
  // The address gains the tick count when it is expanded: the same tick gives the same address.
  Platform::ManualClock clock;
  Platform::ScopedClock scoped(clock);
  mgr_->ShowNews(L"http://127.0.0.1/news");
  HWND first = WebFrame();
  ASSERT_TRUE(first);
  mgr_->ShowNews(L"http://127.0.0.1/news");
  Pump();
  EXPECT_EQ(WebFrame(), first);
  EXPECT_TRUE(IsWindowVisible(first));
  EXPECT_FALSE(AnotherLeftAfterClosing(first, CWebView::kFrameKind));
}

TEST_F(MsgrOpeners, NewsAndSearchWithoutAddressOpenNothingAndOtherwiseTheirSetting) {
  mgr_->ShowNews(L"");
  mgr_->ShowSearch();
  EXPECT_EQ(WebFrame(), nullptr);
  GetAppConfig()->SetString(L"im", L"news", L"http://127.0.0.1/news");
  GetAppConfig()->SetString(L"im", L"search", L"http://127.0.0.1/find");
  mgr_->ShowNews(L"");
  HWND news = WebFrame();
  ASSERT_TRUE(news);
  EXPECT_EQ(CWebFrame::OpenFrame(nullptr, 0, 0, nullptr, SW_SHOW), news);
  mgr_->ShowSearch();
  DestroyWindow(news);
  HWND search = WebFrame();
  ASSERT_TRUE(search);
  EXPECT_NE(search, news);
}

TEST_F(MsgrOpeners, AProfileIsFoundAgainByItsUser) {
  HWND ann = mgr_->ShowUserProfile(42);
  ASSERT_TRUE(ann);
  EXPECT_EQ(mgr_->ShowUserProfile(42), ann);
  HWND bob = mgr_->ShowUserProfile(43);
  ASSERT_TRUE(bob);
  EXPECT_NE(bob, ann);
  EXPECT_EQ(core_->QueryFrame(CProfilePage::kFrameKind, 42, 0, nullptr), ann);
  EXPECT_EQ(core_->QueryFrame(CCfgUser::kFrameKind, 42, 0, nullptr), nullptr);  // a kind of its own
}

TEST_F(MsgrOpeners, TheOwnInformationPageOpensOnlyWhenThereIsOne) {
  mgr_->ShowMyInfo();
  EXPECT_EQ(core_->QueryFrame(CCfgUser::kFrameKind, 0, 0, nullptr), nullptr);
  GetAppConfig()->SetString(L"im", L"user_info", L"http://127.0.0.1/me");
  mgr_->ShowMyInfo();
  HWND info = core_->QueryFrame(CCfgUser::kFrameKind, 0, 0, nullptr);
  ASSERT_TRUE(info);
  RECT rect{};
  GetWindowRect(info, &rect);
  EXPECT_EQ(rect.left, 390);  // 500 x 350 in the middle of 1280 x 1000
  EXPECT_EQ(rect.top, 325);
  EXPECT_EQ(rect.right - rect.left, 500);
  mgr_->ShowMyInfo();
  EXPECT_FALSE(AnotherLeftAfterClosing(info, CCfgUser::kFrameKind));
}

TEST_F(MsgrOpeners, ANoticeShowsAPopUpAtTheBottomRightAndSoundsTheAlert) {
  GetAppConfig()->SetInt(L"config", L"sound", 1);
  const int slot = CNotifyWnd::StackSlot();
  mgr_->ShowNotify(L"Saved.", 0);
  ASSERT_EQ(CNotifyWnd::StackSlot(), slot + 1);
  HWND popup = FindWindowW(L"HTML_PAGE", nullptr);
  ASSERT_TRUE(popup);
  RECT rect{};
  GetWindowRect(popup, &rect);
  EXPECT_EQ(rect.right, 1272);
  EXPECT_EQ(rect.bottom, 1000 - 162 * slot);
  EXPECT_EQ(rect.right - rect.left, 260);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(popup, GWL_EXSTYLE)), 0x88u);
  const htmlayout::dom::element root = htmlayout::dom::element::root_element(popup);
  EXPECT_EQ(root.find_first("[id='CTRL_CONTENT']").text(), L"Saved.");
  EXPECT_EQ(root.find_first("[id='BTN_MORE']").get_style_attribute("display"), L"none");  // no link
  ASSERT_TRUE(TestEnv::WaitFor([&] { return sounds_->Played().size() == 1; }));
  EXPECT_GT(sounds_->Played()[0], 0u);
  PostMessageW(popup, WM_CLOSE, 0, 0);
  Pump();
  EXPECT_FALSE(IsWindow(popup));
  EXPECT_EQ(CNotifyWnd::StackSlot(), slot);
}

TEST_F(MsgrOpeners, APopUpWithSecondsClosesItselfAfterThatManyTicks) {
  const int slot = CNotifyWnd::StackSlot();
  mgr_->ShowNotify(L"Soon gone.", 2);
  HWND popup = FindWindowW(L"HTML_PAGE", nullptr);
  ASSERT_TRUE(popup);
  SendMessageW(popup, WM_TIMER, CNotifyWnd::kCountdownTimer, 0);
  Pump();
  EXPECT_TRUE(IsWindow(popup));
  SendMessageW(popup, WM_TIMER, CNotifyWnd::kCountdownTimer, 0);
  Pump();
  EXPECT_FALSE(IsWindow(popup));
  EXPECT_EQ(CNotifyWnd::StackSlot(), slot);
}

TEST_F(MsgrOpeners, ARemovalWithoutTransportShowsNoPopUpAndNoSound) {
  GetAppConfig()->SetInt(L"config", L"sound", 1);
  const int slot = CNotifyWnd::StackSlot();
  mgr_->SendAddFriendDel(7, L"Bob");
  mgr_->SendAddFriendMsg(7, L"Bob");
  Pump();
  EXPECT_EQ(CNotifyWnd::StackSlot(), slot);
  EXPECT_EQ(FindWindowW(L"HTML_PAGE", nullptr), nullptr);
  EXPECT_TRUE(sounds_->Played().empty());
}

// Only the sounds that play whatever the user chose sound while every switch is off; with all on,
// every known kind sounds.
TEST_F(MsgrOpeners, PlaySoundExHonoursTheSoundSwitches) {
  struct Case {
    int mask;
    size_t played;
  };
  for (const Case& c : {Case{0, 3}, Case{0xFF, 8}}) {
    GetAppConfig()->SetInt(L"config", L"sound", c.mask);
    sounds_ = std::make_shared<RecordingWaveOut>();
    Platform::SetWaveOutDevice(sounds_);
    for (int kind : {1, 2, 4, 8, 16, 32, 64, 128, 256, 3}) {
      CTools::PlaySoundEx(kind);
      Platform::SetWaveOutDevice(sounds_);  // waits for the sound under way
    }
    EXPECT_EQ(sounds_->Played().size(), c.played) << c.mask;
  }
}

}  // namespace
}  // namespace MsgrTest
