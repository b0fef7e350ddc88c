#include "CoreFixture.h"
#include "Platform/user/User.h"
#include "Tessel/ui/main/LoginView.h"
#include "Tessel/ui/main/MainView.h"
#include "Tessel/ui/main/WebView.h"

namespace CoreTest {
namespace {

class CoreFrames : public CoreFixture {
 protected:
  void SetUp() override {
    RECT area{0, 0, 1280, 1000};
    SystemParametersInfoW(SPI_SETWORKAREA, 0, &area, 0);
    CoreFixture::SetUp();
  }
};

TEST_F(CoreFrames, OpeningTheLoginWindowTwiceReturnsTheSameWindow) {
  HWND opened = core_->QueryFrame(CLoginView::kFrameKind, 0, 0, nullptr);  // by the offline start
  ASSERT_TRUE(opened);
  EXPECT_EQ(CLoginFrame::OpenFrame(nullptr, 0, 0, nullptr, SW_SHOW), opened);
  EXPECT_EQ(CLoginFrame::OpenFrame(nullptr, 0, 0, nullptr, SW_SHOW), opened);
  EXPECT_TRUE(IsWindowVisible(opened));
}

TEST_F(CoreFrames, AWebWindowIsFoundAgainByItsAddressOnly) {
  HWND first = CWebFrame::OpenFrame(nullptr, 0, 0, L"http://127.0.0.1/a", SW_SHOW);
  ASSERT_TRUE(first);
  EXPECT_EQ(CWebFrame::OpenFrame(nullptr, 0, 0, L"http://127.0.0.1/a", SW_SHOW), first);
  HWND second = CWebFrame::OpenFrame(nullptr, 0, 0, L"http://127.0.0.1/b", SW_SHOW);
  ASSERT_TRUE(second);
  EXPECT_NE(second, first);
  EXPECT_EQ(core_->QueryFrame(CWebView::kFrameKind, 0, 0, L"http://127.0.0.1/b"), second);
  EXPECT_EQ(core_->QueryFrame(CWebView::kFrameKind, 0, 0, L"HTTP://127.0.0.1/b"), nullptr);  // exact text
  EXPECT_EQ(core_->QueryFrame(CWebView::kFrameKind, 0, 0, nullptr), first);  // the lowest handle answers first
}

TEST_F(CoreFrames, UnsetKeysMatchAnyFrameAndAPositiveKeyOnlyAFrameThatAnswersIt) {
  HWND main = CMainFrame::OpenFrame(nullptr, 0, 0, nullptr, SW_SHOW);
  ASSERT_TRUE(main);
  EXPECT_EQ(core_->QueryFrame(CMainView::kFrameKind, 0, 0, nullptr), main);
  EXPECT_EQ(core_->QueryFrame(CMainView::kFrameKind, -1, 0, L""), main);
  EXPECT_EQ(core_->QueryFrame(CMainView::kFrameKind, 5, 0, nullptr), nullptr);
  EXPECT_EQ(core_->QueryFrame(CMainView::kFrameKind, 0, 5, nullptr), nullptr);
  EXPECT_EQ(core_->QueryFrame(1004, 0, 0, nullptr), nullptr);
}

TEST_F(CoreFrames, FramesOpenAtTheirPlaceWithTheirStyles) {
  struct Case {
    int kind;
    RECT rect;
    LONG exStyle;
  };
  CMainFrame::OpenFrame(nullptr, 0, 0, nullptr, SW_SHOW);
  CWebFrame::OpenFrame(nullptr, 0, 0, L"http://127.0.0.1/", SW_SHOW);
  for (const Case& c : {Case{3008, {975, 10, 1250, 532}, 0x8}, Case{1001, {988, 10, 1250, 592}, 0x40100},
                        Case{2001, {440, 350, 840, 650}, 0x8}}) {
    HWND frame = core_->QueryFrame(c.kind, 0, 0, nullptr);
    ASSERT_TRUE(frame) << c.kind;
    RECT rect{};
    GetWindowRect(frame, &rect);
    EXPECT_EQ(rect.left, c.rect.left) << c.kind;
    EXPECT_EQ(rect.top, c.rect.top) << c.kind;
    EXPECT_EQ(rect.right, c.rect.right) << c.kind;
    EXPECT_EQ(rect.bottom, c.rect.bottom) << c.kind;
    EXPECT_EQ(GetWindowLongW(frame, GWL_EXSTYLE), c.exStyle) << c.kind;
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(frame, GWL_STYLE)) & 0x06CF0000u, 0x06CF0000u) << c.kind;
    EXPECT_EQ(GetParent(frame), nullptr) << c.kind;
  }
}

TEST_F(CoreFrames, ClosingOneFrameWaitsForTheQueueAndClosingNoneClosesThemAll) {
  HWND login = core_->QueryFrame(CLoginView::kFrameKind, 0, 0, nullptr);
  HWND main = CMainFrame::OpenFrame(nullptr, 0, 0, nullptr, SW_SHOW);
  HWND web = CWebFrame::OpenFrame(nullptr, 0, 0, L"http://127.0.0.1/", SW_SHOW);
  EXPECT_EQ(core_->CloseFrame(main), 1);
  EXPECT_TRUE(IsWindow(main));
  ASSERT_TRUE(PumpUntil([&] { return !IsWindow(main); }));
  EXPECT_TRUE(IsWindow(login));

  core_->CloseFrame(nullptr);
  EXPECT_FALSE(IsWindow(login));
  EXPECT_FALSE(IsWindow(web));
  EXPECT_EQ(core_->QueryFrame(CLoginView::kFrameKind, 0, 0, nullptr), nullptr);
}

TEST_F(CoreFrames, ASecondInstanceBringsTheMainWindowForward) {
  HWND main = CMainFrame::OpenFrame(nullptr, 0, 0, nullptr, SW_HIDE);
  ASSERT_TRUE(main);
  ASSERT_FALSE(IsWindowVisible(main));
  PostMessageW(window_, Tessel::kMsgShowMainWindow, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(main) != FALSE; }));
  EXPECT_EQ(GetForegroundWindow(), main);
}

}  // namespace
}  // namespace CoreTest
