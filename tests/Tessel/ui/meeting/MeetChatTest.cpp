// The class chat in the meeting window: lines to everybody and to one member, the chairman's
// switch, bans and notices, each taken only from whom it may come.
#include <gtest/gtest.h>

#include <string>

#include "MeetWindowFixture.h"
#include "Platform/htmlayout/Dom.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/user/User.h"
#include "Tessel/core/CoreFixture.h"
#include "Tessel/ui/meeting/MeetPage_Chat.h"

namespace MeetWindowTest {
namespace {

using htmlayout::dom::element;

class MeetChat : public Fixture {
 protected:
  // The window's chat page, in a class of ann (the chairman, a master), bo and the user.
  CMeetPage_Chat& OpenChat(int ownRole = MeetRoles::kMember) {
    EXPECT_TRUE(Open(5, ownRole));
    Join(kAnn, 0, {{kSelf, ownRole, -1, L"Lin"}, {kAnn, MeetRoles::kMaster, 0, L"Ann"}, {kBo, MeetRoles::kMember, -1, L"Bo"}});
    Pump();
    return View().ChatPage();
  }
  static void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
  element ChatRoot() const { return element::root_element(View().ChatPage().Chat().m_hWnd); }
  unsigned Lines() const { return ChatRoot().find_first("[id='message']").children_count(); }
  int Line(int sender, int receiver, const wchar_t* text) {
    MEET::MeetMessageT<MEET::MeetData> line;
    line.sender = sender;
    line.receiver = receiver;
    line.text = text;
    int answer = 0;
    Deliver(line, sender, receiver, &answer);
    return answer;
  }
};

TEST_F(MeetChat, ALineToOneMemberIsShownOnlyToThatMember) {
  CMeetPage_Chat& chat = OpenChat();
  EXPECT_EQ(::GetParent(chat.m_hWnd), View().m_hWnd) << "the page is in the window's element";
  EXPECT_EQ(GetDlgCtrlID(chat.m_hWnd), 0);
  ASSERT_NE(chat.Chat().m_hWnd, nullptr) << "the chat control is in its element";
  const struct {
    const char* name;
    int sender, receiver;
    unsigned shown;
  } cases[] = {
      {"to everybody", kAnn, 0, 1},
      {"to the user", kBo, kSelf, 1},
      {"to another member", kAnn, kBo, 0},
      {"from outside the roster", 99, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const unsigned before = Lines();
    EXPECT_EQ(Line(c.sender, c.receiver, L"<text><![CDATA[page 12, please]]></text>"), 1) << "the page takes it";
    EXPECT_EQ(Lines() - before, c.shown);
  }
}

TEST_F(MeetChat, OnlyTheChairmansSwitchNamedChatInCapitalsCounts) {
  CMeetPage_Chat& chat = OpenChat();
  const struct {
    const char* name;
    int sender;
    const wchar_t* feature;
    int answer;
    bool on;
  } cases[] = {
      {"lower case", kAnn, L"chat", 0, true},
      {"from a member", kBo, L"CHAT", 1, true},
      {"from the chairman", kAnn, L"CHAT", 1, false},
  };
  chat.Chat().OnChatSwitch(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MEET::SwitchOnT<MEET::MeetData> change;
    change.feature = c.feature;
    change.on = false;
    int answer = -1;
    Deliver(change, c.sender, 0, &answer);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(chat.Chat().GetChatSwitch(), c.on);
  }
}

TEST_F(MeetChat, ABanIsObeyedOnlyFromStaffOrTheChairmanAndKeptWithoutAWord) {
  CMeetPage_Chat& chat = OpenChat();
  const size_t sentBefore = Sent<MEET::BanTimeT<MEET::MeetData>>().size();
  MEET::BanTimeT<MEET::MeetData> ban;
  ban.user_id = kSelf;
  ban.seconds = 600;
  Deliver(ban, kBo);
  EXPECT_EQ(chat.Chat().GetBanTime(), 0) << "a plain member bans nobody";
  Deliver(ban, kAnn);
  EXPECT_EQ(chat.Chat().GetBanTime(), 600);
  EXPECT_EQ(View().Members().Find(kSelf)->banTime, 600);
  // A line sent after the ban reaches the server after anything the ban would have sent.
  chat.OnSendMessage(0, L"<text><![CDATA[after]]></text>");
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return !Sent<MEET::MeetMessageT<MEET::MeetData>>().empty(); }));
  EXPECT_EQ(Sent<MEET::BanTimeT<MEET::MeetData>>().size(), sentBefore) << "the ban is not announced again";
}

TEST_F(MeetChat, NoticesComeOnlyFromStaff) {
  CMeetPage_Chat& chat = OpenChat();
  (void)chat;
  MEET::MeetNotificationT<MEET::MeetData> notice;
  notice.text = L"Homework is on page 40.";
  Deliver(notice, kBo);
  EXPECT_EQ(ChatRoot().find_first("[id='box-alert']").text(), L"");
  Deliver(notice, kAnn);
  EXPECT_NE(ChatRoot().find_first("[id='box-alert']").text().find(L"Homework is on page 40."), std::wstring::npos);
}

TEST_F(MeetChat, TheChairmansStateForANewcomerSetsTheSwitchAndShowsItsNotice) {
  CMeetPage_Chat& chat = OpenChat();
  chat.Chat().OnChatSwitch(true);
  const struct {
    const char* name;
    bool on;
    const wchar_t* notice;
    bool alert;
  } cases[] = {
      {"off without a notice", false, L"", false},
      {"on with a notice", true, L"Quiz at ten.", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MEET::MeetContentT<MEET::MeetData> content;
    content.chat_on = c.on;
    content.notice = c.notice;
    Deliver(content, kAnn, kSelf);
    EXPECT_EQ(chat.Chat().GetChatSwitch(), c.on);
    EXPECT_EQ(View().GetConnectInfo().chatOn != 0, c.on);
    const std::wstring alert = ChatRoot().find_first("[id='box-alert']").text();
    EXPECT_EQ(!alert.empty(), c.alert) << "an empty notice leaves the alert box empty";
    if (c.alert) {
      EXPECT_NE(alert.find(c.notice), std::wstring::npos);
    }
  }
}

// The side panel is narrow: every tool stays inside it and the To/Send row closes the control,
// with the switch shown or not.
TEST_F(MeetChat, TheControlFillsTheSidePanelWithItsToolsInside) {
  for (const bool chairman : {false, true}) {
    SCOPED_TRACE(chairman ? "with the switch" : "without the switch");
    CMeetPage_Chat& chat = OpenChat();
    chat.Chat().SetSwitchAttr(chairman);
    const int width = 298, height = 420;
    SetWindowPos(chat.Chat().m_hWnd, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOMOVE);
    Pump();
    EXPECT_EQ(ChatRoot().find_first("[id='CMD_SWITCH']").visible(), chairman);
    int tools = 0;
    for (const element& tool : ChatRoot().find_all("#toolbar .tool")) {
      if (!tool.visible()) continue;
      ++tools;
      EXPECT_LE(tool.get_location(ROOT_RELATIVE | BORDER_BOX).right, width) << Platform::WideToUtf8(tool.attribute("id"));
    }
    EXPECT_GE(tools, 8);
    const RECT toolbar = ChatRoot().find_first("[id='toolbar']").get_location(ROOT_RELATIVE | BORDER_BOX);
    const RECT lines = ChatRoot().find_first("[id='message']").get_location(ROOT_RELATIVE | BORDER_BOX);
    const RECT send = ChatRoot().find_first("[id='sendbar']").get_location(ROOT_RELATIVE | BORDER_BOX);
    EXPECT_LE(lines.bottom, toolbar.top);
    EXPECT_LE(toolbar.bottom, send.top);
    EXPECT_EQ(send.bottom, height) << "no band under the To/Send row";
    EXPECT_LE(ChatRoot().find_first("[id='BTN_SEND']").get_location(ROOT_RELATIVE | BORDER_BOX).right, width);
    CloseWindow();
  }
}

TEST_F(MeetChat, ALineTheUserWritesGoesToTheMeetingServer) {
  CMeetPage_Chat& chat = OpenChat();
  chat.OnSendMessage(kAnn, L"<text><![CDATA[done]]></text>");
  chat.OnSendMessage(0, L"");
  chat.OnSendMessage(0, L"<text><![CDATA[last]]></text>");
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return Sent<MEET::MeetMessageT<MEET::MeetData>>().size() >= 2; }));
  const auto sent = Sent<MEET::MeetMessageT<MEET::MeetData>>();
  ASSERT_EQ(sent.size(), 2u) << "an empty line goes nowhere";
  EXPECT_EQ(sent[0].sender, kSelf);
  EXPECT_EQ(sent[0].receiver, kAnn);
  EXPECT_EQ(sent[0].text, L"<text><![CDATA[done]]></text>");
}

}  // namespace
}  // namespace MeetWindowTest
