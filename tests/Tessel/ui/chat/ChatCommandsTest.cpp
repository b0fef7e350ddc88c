// The chat window's commands: the guards of the invitations and what a good one queues, the
// information panel, closing at once and the menu of files.
#include "ChatFixture.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/user/User.h"
#include "Tessel/core/CoreFixture.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tEntry.h"
#include "Tessel/core/FrameOpeners.h"

namespace ChatTest {
namespace {

// An open meeting window as the core's frame queries find it.
class MeetingWindow : public ATL::CWindowImpl<MeetingWindow, ATL::CWindow, ATL::CWinTraits<0x06CF0000, 0>> {
 public:
  DECLARE_WND_CLASS_EX(L"ChatTestMeetingWindow", 0, COLOR_WINDOW + 1)
  MeetingWindow() { Create(nullptr, RECT{0, 0, 10, 10}); }
  ~MeetingWindow() override {
    if (IsWindow()) DestroyWindow();
  }
  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD) override {
    if (message == WM_CREATE) Tessel::Instance()->RegisterFrame(window);
    if (message == WM_DESTROY) Tessel::Instance()->UnregisterFrame(window);
    if (message != UI::QueryFrameT<UI::UiData>::kType) return FALSE;
    const bool mine = reinterpret_cast<UI::QueryFrameT<UI::UiData>*>(wParam)->kind == 1004;
    if (auto* answer = reinterpret_cast<int*>(lParam)) *answer = mine;
    result = mine ? reinterpret_cast<LRESULT>(window) : 0;
    return TRUE;
  }
};

class ChatCommands : public ChatFixture {
 protected:
  void SetUp() override {
    ChatFixture::SetUp();
    RecordNotices();
  }
  void AddEntry(const wchar_t* type, int16_t server) {
    DB::tEntry entry;
    entry.entry_type = type;
    entry.server_id = server;
    entry.isp_id = 0;
    entry.entry_addr = Netlib::SocketAddress(0x7F000001, static_cast<uint16_t>(3478 + server));
    LocalDB::Instance().Insert(entry);
  }
};

TEST_F(ChatCommands, InvitationsAreRefusedWithTheirReason) {
  enum Setup { kService, kOffline, kInviting, kNoMeetingServer, kNoNumber };
  const struct {
    Setup setup;
    const char* command;
    const wchar_t* key;
    bool line;
  } cases[] = {
      {kService, "CMD_VOIP", L"ERROR_SERVICEEXIST", false},
      {kOffline, "CMD_VOIP", L"ERROR_PEEROFFLINE", true},
      {kInviting, "CMD_VIDEO", L"ERROR_INVITEEXIST", true},
      {kNoMeetingServer, "CMD_PRIVATE", L"ERROR_INVITE_SERVERERROR", true},
      {kNoNumber, "CMD_VIDEO", L"ERROR_INVITE_SERVERERROR", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    SetOnline(kAnn, c.setup != kOffline);
    if (c.setup == kNoNumber) {
      AddEntry(L"STUN", 3);
      directory_.QueueFaults({TestServers::Fault{TestServers::Fault::kClose}});
    }
    std::unique_ptr<MeetingWindow> meeting(c.setup == kService ? new MeetingWindow : nullptr);
    HWND frame = Open();
    if (c.setup == kInviting) {
      View(frame).SetChatState(2);
      CoreTest::Pump();
    }
    EventTap control(ControlWindow(frame));
    const int requests = directory_.Requests();
    Notices().clear();
    const size_t lines = Lines(frame).size();
    ASSERT_TRUE(Command(frame, c.command, HTMLCMD_COMMAND));
    CoreTest::Pump();
    EXPECT_EQ(Notices(), std::vector<std::wstring>{Text(c.key)});
    EXPECT_EQ(Lines(frame).size(), lines + (c.line ? 1 : 0));
    if (c.line) {
      EXPECT_EQ(Lines(frame).back(), Text(c.key));
    }
    EXPECT_TRUE(control.invites.empty());
    if (c.setup != kNoNumber) {
      EXPECT_EQ(directory_.Requests(), requests);
    }
    core_->CloseFrame(frame);
    CoreTest::Pump();
  }
}

TEST_F(ChatCommands, AVideoCallQueuesOneInvitationWithANumberAndTheFirstTraversalServer) {
  AddEntry(L"STUN", 9);
  AddEntry(L"STUN", 4);
  HWND frame = Open();
  EventTap control(ControlWindow(frame));
  ASSERT_TRUE(Command(frame, "CMD_VIDEO", HTMLCMD_COMMAND));
  CoreTest::Pump();
  ASSERT_EQ(control.invites.size(), 1u);
  EXPECT_EQ(control.invites[0].id, 1);
  EXPECT_EQ(control.invites[0].type, 2);
  EXPECT_EQ(control.invites[0].flag, 1);
  EXPECT_EQ(control.invites[0].svrid, 4);
}

TEST_F(ChatCommands, InformationPanelAndClosingAtOnce) {
  HWND frame = Open();
  ASSERT_TRUE(Command(frame, "CMD_CART", HTMLCMD_COMMAND));
  CoreTest::Pump();
  EXPECT_EQ(View(frame).GetChatState(), 8);
  EXPECT_EQ(ViewRoot(frame).find_first("body").attribute("view"), L"info");
  // Closed without a close query, even while an invitation would keep the window.
  View(frame).SetChatState(2);
  CoreTest::Pump();
  ASSERT_TRUE(Command(frame, "BTN_CLOSE2", HTMLCMD_BUTTON_CLICK));
  EXPECT_TRUE(CoreTest::PumpUntil([&] { return !IsWindow(frame); }));
}

}  // namespace
}  // namespace ChatTest
