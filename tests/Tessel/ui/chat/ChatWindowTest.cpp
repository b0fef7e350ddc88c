// The chat window's view: its panel states, the peer's header, the forward rule and closing.
#include <boost/make_shared.hpp>

#include "ChatFixture.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/user/User.h"
#include "Tessel/core/CoreFixture.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/core/events/UiEvents.h"

using htmlayout::dom::element;

namespace ChatTest {
namespace {

typedef UI::ChatStateChangedT<UI::UiData> StateChanged;

class ChatWindow : public ChatFixture {
 protected:
  RECT Rect(HWND frame) {
    RECT r{};
    GetWindowRect(frame, &r);
    return r;
  }
  std::wstring BodyView(HWND frame) { return ViewRoot(frame).find_first("body").attribute("view"); }
  std::wstring PanelState(HWND frame) { return ViewRoot(frame).find_first("div[name='panel_right']").attribute("state"); }
};

// A call window of the peer: found by its kind and key, it answers the close query as told.
class CallWindow : public ATL::CWindowImpl<CallWindow, ATL::CWindow, ATL::CWinTraits<0x06CF0000, 0>> {
 public:
  DECLARE_WND_CLASS_EX(L"ChatTestCallWindow", 0, COLOR_WINDOW + 1)
  CallWindow(int peer, bool agrees) : peer_(peer), agrees_(agrees) { Create(nullptr, RECT{0, 0, 10, 10}); }
  ~CallWindow() override {
    if (IsWindow()) DestroyWindow();
  }
  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD) override {
    if (message == WM_CREATE) Tessel::Instance()->RegisterFrame(window);
    if (message == WM_DESTROY) Tessel::Instance()->UnregisterFrame(window);
    auto* answer = reinterpret_cast<int*>(lParam);
    if (message == UI::QueryFrameT<UI::UiData>::kType) {
      const auto* query = reinterpret_cast<UI::QueryFrameT<UI::UiData>*>(wParam);
      const bool mine = query->kind == 2003 && (query->key < 1 || query->key == peer_);
      if (answer) *answer = mine;
      result = mine ? reinterpret_cast<LRESULT>(window) : 0;
      return TRUE;
    }
    if (message == UI::CloseQueryT<UI::UiData>::kType) {
      ++asked;
      if (answer) *answer = agrees_;
      result = 0;
      return TRUE;
    }
    if (message == UI::CloseFrameT<UI::UiData>::kType) {
      DestroyWindow();
      return TRUE;
    }
    return FALSE;
  }
  int asked = 0;

 private:
  int peer_;
  bool agrees_;
};

TEST_F(ChatWindow, OpensOnceForAPeerWithItsHeaderAndCaption) {
  HWND frame = Open();
  ASSERT_TRUE(frame);
  EXPECT_EQ(CChatFrame::OpenFrame(nullptr, kAnn, 0, nullptr, SW_SHOW), frame);
  EXPECT_EQ(ViewRoot(frame).find_first("[id='TEXT_FULLNAME']").text(), Text(L"NAME_CHAT") + L"|Ann Lee");
  wchar_t caption[256] = {};
  GetWindowTextW(frame, caption, 256);
  EXPECT_NE(std::wstring(caption).find(L"Ann Lee"), std::wstring::npos);
  // A user the local database does not hold gets no window.
  EXPECT_EQ(CChatFrame::OpenFrame(nullptr, 4242, 0, nullptr, SW_SHOW), nullptr);
}

TEST_F(ChatWindow, PanelStatesOpenCloseAndResizeOnlyWhenThePanelChanges) {
  HWND frame = Open();
  CChatView& view = View(frame);
  const int width = Rect(frame).right - Rect(frame).left;
  EventTap tap(ViewWindow(frame));
  view.SetChatState(0);  // the same state queues nothing
  CoreTest::Pump();
  EXPECT_EQ(tap.Count(StateChanged::kType), 0);

  const struct {
    int state;
    const wchar_t* view;
    const wchar_t* panel;
    int extra;
  } steps[] = {{2, L"invite", L"open", 220}, {8, L"info", L"open", 220}, {1, L"chat", L"close", 0}};
  for (const auto& step : steps) {
    view.SetChatState(step.state);
    EXPECT_NE(view.GetChatState(), step.state);  // not before the queued change is handled
    CoreTest::Pump();
    EXPECT_EQ(view.GetChatState(), step.state);
    EXPECT_EQ(BodyView(frame), step.view);
    EXPECT_EQ(PanelState(frame), step.panel);
    EXPECT_EQ(Rect(frame).right - Rect(frame).left, width + step.extra) << step.state;
  }
}

TEST_F(ChatWindow, TwoChangesInARowAreEachAppliedWithTheirOwnOldState) {
  HWND frame = Open();
  CChatView& view = View(frame);
  const int width = Rect(frame).right - Rect(frame).left;
  view.SetChatState(2);
  view.SetChatState(8);  // recorded as 0 -> 8: the stored state is still 0
  CoreTest::Pump();
  EXPECT_EQ(view.GetChatState(), 8);
  EXPECT_EQ(BodyView(frame), L"info");
  EXPECT_EQ(Rect(frame).right - Rect(frame).left, width + 220);
}

TEST_F(ChatWindow, ForwardsOtherPeersEventsToTheControlAndKeepsTaskCompletions) {
  HWND frame = Open();
  EventTap control(ControlWindow(frame));
  Chat other = Message(kBob, kLin, kBob, L"not for this window");
  EXPECT_EQ(Deliver(frame, other), 0);
  EXPECT_EQ(control.Count(Chat::kType), 1);
  EXPECT_TRUE(Items(frame).empty());

  UI::TaskCompleteT<UI::UiData> done;
  EXPECT_EQ(Deliver(frame, done), 1);
  EXPECT_EQ(control.Count(UI::TaskCompleteT<UI::UiData>::kType), 0);

  UI::NotifyMessageT<UI::UiData> notice;
  notice.user_id = kAnn;
  notice.text = L"100% %s %n sure";  // never taken as a format
  EXPECT_EQ(Deliver(frame, notice), 1);
  ASSERT_FALSE(Lines(frame).empty());
  EXPECT_EQ(Lines(frame).back(), L"100% %s %n sure");
}

TEST_F(ChatWindow, PeerGoingOfflineDuringAnInvitationReturnsToChat) {
  HWND frame = Open();
  CChatView& view = View(frame);
  view.SetChatState(2);
  CoreTest::Pump();
  SetOnline(kAnn, false);
  UI::FriendInfoChangedT<UI::UiData> changed;
  changed.friend_id = kAnn;
  EXPECT_EQ(Deliver(frame, changed), 0);  // left for the control and the trees
  CoreTest::Pump();
  EXPECT_EQ(view.GetChatState(), 1);
  EXPECT_EQ(PanelState(frame), L"close");
  EXPECT_EQ(ViewRoot(frame).find_first("body").attribute("online"), L"false");
}

TEST_F(ChatWindow, PeerGoneFromTheDatabaseClosesTheWindow) {
  HWND frame = Open();
  DB::tFriend row;
  row.friend_id = kAnn;
  LocalDB::Instance().Delete(row);
  UI::FriendInfoChangedT<UI::UiData> changed;
  changed.friend_id = kAnn;
  Deliver(frame, changed);
  EXPECT_TRUE(CoreTest::PumpUntil([&] { return !IsWindow(frame); }));
}

TEST_F(ChatWindow, CloseQueryAsksThePeersCallWindowFirst) {
  for (bool agrees : {true, false}) {
    HWND frame = Open();
    CallWindow call(kAnn, agrees);
    UI::CloseQueryT<UI::UiData> query;
    EXPECT_EQ(Deliver(frame, query), 1) << agrees;
    EXPECT_EQ(call.asked, 1);
    CoreTest::Pump();
    EXPECT_EQ(IsWindow(call.m_hWnd) != 0, !agrees);
    core_->CloseFrame(frame);
    CoreTest::Pump();
  }
  // The invitation panel alone does not keep the window: only an invitation under way does.
  HWND frame = Open();
  View(frame).SetChatState(2);
  CoreTest::Pump();
  UI::CloseQueryT<UI::UiData> query;
  EXPECT_EQ(Deliver(frame, query), 1);
}

TEST_F(ChatWindow, OutcomeLinesAreShownAsTheyStand) {
  HWND frame = Open();
  HWND view = ViewWindow(frame);
  const struct {
    UINT message;
    WPARAM wParam;
    const wchar_t* key;
  } cases[] = {{4125, 1, L"MSG_CHAT_INVITECANCEL2"}, {4125, 0, L"MSG_CHAT_INVITECANCEL"},
               {4126, 1, L"MSG_CHAT_INVITEACCEPT2"}, {4127, 0, L"MSG_CHAT_INVITEREJECT"},
               {4128, 0, L"ERROR_INVITE_TIMEOUT"},   {4129, 1, L"ERROR_INVITE_ERROR"},
               {4130, 1, L"MSG_CHAT_INVITEBUSY2"}};
  for (const auto& c : cases) {
    EXPECT_EQ(SendMessageW(view, c.message, c.wParam, 0), 0);
    ASSERT_FALSE(Lines(frame).empty());
    EXPECT_EQ(Lines(frame).back(), Text(c.key)) << c.message;
    // The control drops a line right after another; a message between keeps each one.
    Chat between = Message(kAnn, kLin, kAnn, L"x" + std::to_wstring(c.message) + std::to_wstring(c.wParam));
    Deliver(frame, between);
  }
  SendMessageW(view, CChatView::kMsgCallEnded, 2, 3725);
  std::wstring ended = Text(L"MSG_P2PSTATE_CLOSED");
  ended.replace(ended.find(L"%NAME%"), 6, Text(L"NAME_VIDEO"));
  ended.replace(ended.find(L"%TIME%"), 6, L"01:02:05");
  EXPECT_EQ(Lines(frame).back(), ended);
}

}  // namespace
}  // namespace ChatTest
