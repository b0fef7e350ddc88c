// The conversation windows' frames: where each kind opens, how the open ones are found again, and
// where a call window goes beside its chat window.
#include "ChatFixture.h"
#include "Platform/user/SystemSettings.h"
#include "Platform/user/User.h"
#include "Tessel/core/CoreFixture.h"
#include "Tessel/ui/chat/HistoryView.h"
#include "Tessel/ui/chat/P2PView.h"
#include "Tessel/ui/framework/CfgAV.h"

namespace ChatTest {
namespace {

class ConversationFrames : public ChatFixture {
 protected:
  static RECT Rect(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
  }
};

TEST_F(ConversationFrames, ChatAndHistoryCascadeApartAndRestartAtTheEdge) {
  // Chat frames of 540 x 520 on 1920 x 1040: 60, 90 ... 510, then the next would pass the bottom.
  for (int i = 0; i < 17; ++i) {
    RECT chat{}, history{};
    ASSERT_TRUE(CChatFramePolicy::GetFrameRect(chat));
    if (i < 3) {
      ASSERT_TRUE(CHistoryFramePolicy::GetFrameRect(history));
    }
    const int expected = i < 16 ? 60 + 30 * i : 30;
    EXPECT_EQ(chat.left, expected) << i;
    EXPECT_EQ(chat.top, expected) << i;
    EXPECT_EQ(chat.right - chat.left, 540);
    EXPECT_EQ(chat.bottom - chat.top, 520);
    if (i < 3) {
      EXPECT_EQ(history.left, 60 + 30 * i);  // its own offsets
    }
  }
  RECT call{}, settings{};
  ASSERT_TRUE(CP2PFramePolicy::GetFrameRect(call));
  EXPECT_EQ(call.left, (1920 - 270) / 2);
  EXPECT_EQ(call.top, (1040 - 520) / 2);
  ASSERT_TRUE(CConfigFramePolicy::GetFrameRect(settings));
  EXPECT_EQ(settings.left, (1920 - 500) / 2);
  EXPECT_EQ(settings.top, (1040 - 350) / 2);
}

TEST_F(ConversationFrames, OpenFramesAnswerTheirKeysOnly) {
  HWND chat = Open();
  ASSERT_TRUE(chat);
  EXPECT_EQ(core_->QueryFrame(1002, kAnn, 0, nullptr), chat);
  EXPECT_EQ(core_->QueryFrame(1002, kAnn, 1, nullptr), nullptr);  // a second key a chat never has
  EXPECT_EQ(core_->QueryFrame(1003, kAnn, 0, nullptr), nullptr);

  HWND history = CHistoryFrame::OpenFrame(chat, kAnn, 3, nullptr, SW_SHOW);
  ASSERT_TRUE(history);
  EXPECT_EQ(CHistoryFrame::OpenFrame(chat, kAnn, 3, nullptr, SW_SHOW), history);
  EXPECT_EQ(core_->QueryFrame(1006, kAnn, 3, nullptr), history);
  EXPECT_EQ(core_->QueryFrame(1006, kAnn, 4, nullptr), nullptr);

  HWND settings = CCfgAVFrame::OpenFrame(nullptr, kLin, 0, nullptr, SW_SHOW);
  ASSERT_TRUE(settings);
  EXPECT_EQ(CCfgAVFrame::OpenFrame(nullptr, kLin, 0, L"video", SW_SHOW), settings);
  EXPECT_TRUE(core_->IsServiceActive() == FALSE);

  // A view that refuses its keys leaves no frame behind.
  EXPECT_EQ(CP2PFrame::OpenFrame(chat, 0, 0, nullptr, SW_SHOW), nullptr);
  EXPECT_EQ(core_->QueryFrame(2003, 0, 0, nullptr), nullptr);
  HWND call = CP2PFrame::OpenFrame(chat, kAnn, 0, nullptr, 5);
  ASSERT_TRUE(call);
  EXPECT_EQ(CP2PFrame::OpenFrame(chat, kAnn, 0, nullptr, 5), call);
  EXPECT_TRUE(core_->IsServiceActive());
}

TEST_F(ConversationFrames, CallWindowMovesBesideItsChatWindowWithinTheWorkArea) {
  RECT area{200, 100, 1400, 1000};
  SystemParametersInfoW(SPI_SETWORKAREA, 0, &area, 0);
  HWND chat = Open();
  HWND call = CP2PFrame::OpenFrame(chat, kAnn, 0, nullptr, 5);
  ASSERT_TRUE(call);
  CoreTest::Pump();
  const struct {
    int left, right;
    POINT expected;
  } cases[] = {
      {260, 800, {802, 150}},                            // room on the right
      {600, 1300, {600 - 272, 150}},                     // room on the left only
      {300, 1300, {200 + (1200 - 270) / 2, 100 + (900 - 520) / 2}},  // room on neither side
  };
  for (const auto& c : cases) {
    SetWindowPos(chat, nullptr, c.left, 150, c.right - c.left, 520, SWP_NOZORDER);
    SendMessageW(call, htmlayout::WM_FRAME_MOVE_BESIDE, reinterpret_cast<WPARAM>(chat), 0);
    const RECT placed = Rect(call);
    EXPECT_EQ(placed.left, c.expected.x) << c.left;
    EXPECT_EQ(placed.top, c.expected.y) << c.left;
    EXPECT_EQ(placed.right - placed.left, 270);
  }
}

}  // namespace
}  // namespace ChatTest
