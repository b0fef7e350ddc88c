// The invitation page of the chat window with "ann", whose side is played through the messenger
// test server: invitations sent and received, their answers, the time-outs and the close query.
#include <algorithm>
#include <cstring>

#include "ChatFixture.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/kernel/Clock.h"
#include "Platform/user/Dialogs.h"
#include "Platform/user/User.h"
#include "Tessel/core/CoreFixture.h"
#include "Tessel/core/FrameOpeners.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tEntry.h"
#include "Tessel/ui/chat/P2PView.h"
#include "servers/stun/StunServer.h"
#include "support/TestSupport.h"
#include "Platform/kernel/CodePages.h"
#include "Tessel/ui/framework/HTMLHelper.h"

namespace ChatTest {
namespace {

typedef MSGR::InviteReqT<MSGR::MsgrData> InviteReq;
typedef MSGR::InviteAckT<MSGR::MsgrData> InviteAck;
typedef MSGR::InviteCancelT<MSGR::MsgrData> InviteCancel;

// The chat view's outcome messages (4125-4136) with their wParam, in order of arrival.
struct Outcome {
  UINT message;
  WPARAM wParam;
  bool operator==(const Outcome& o) const { return message == o.message && wParam == o.wParam; }
};
std::vector<Outcome>& Outcomes() {
  static std::vector<Outcome> seen;
  return seen;
}
WNDPROC g_viewProc = nullptr;
LRESULT CALLBACK OutcomeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= 4125 && message <= 4136) Outcomes().push_back({message, wParam});
  return CallWindowProcW(g_viewProc, window, message, wParam, lParam);
}

class InvitePage : public ChatFixture {
 protected:
  void SetUp() override {
    ChatFixture::SetUp();
    // The server learns the client's endpoint from its presence.
    core_->SendOnline(0);
    Netlib::SocketAddress endpoint;
    ASSERT_TRUE(CoreTest::PumpUntil([&] { return messenger_->Endpoint(kLin, endpoint); }));
    RecordNotices();
    hook_.reset(new Platform::ScopedDialogHook([this](const Platform::DialogRequest& request) -> INT_PTR {
      asked_.push_back(request.text);
      return answer_;
    }));
    frame_ = Open();
    ASSERT_TRUE(frame_);
    ASSERT_TRUE(CoreTest::PumpUntil([&] { return Page().m_hWnd != nullptr; }));
    Outcomes().clear();
    g_viewProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(ViewWindow(frame_), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OutcomeProc)));
  }
  void TearDown() override {
    hook_.reset();
    ChatFixture::TearDown();
  }

  CChatPage_Invite& Page() { return View(frame_).InvitePage(); }
  int ChatState() { return View(frame_).GetChatState(); }

  void Invite(int type, int id, int server = 4) {
    UI::CmdInviteT<UI::UiData> command;
    command.id = id;
    command.type = type;
    command.flag = 1;
    command.svrid = server;
    Deliver(frame_, command);
  }
  // A datagram from `sender` as the messenger server relays it; waits until the page took it in.
  template <class Record>
  void FromPeer(Record& record, const std::function<bool()>& arrived, int sender = kAnn) {
    ASSERT_NE(messenger_->Inject(kLin, record, sender), 0);
    ASSERT_TRUE(CoreTest::PumpUntil(arrived));
    CoreTest::Pump();
  }
  void Request(int type, int id, int sender = kAnn) {
    InviteReq request;
    request.sender = sender;
    request.type = type;
    request.id = id;
    request.svrid = 4;
    const size_t acks = Sent<InviteAck>().size();
    const size_t seen = Notices().size();
    FromPeer(request, [&] { return Page().Invitation().state != 0 || Sent<InviteAck>().size() > acks ||
                                   Notices().size() > seen; }, sender);
  }
  void Answer(int id, int result) {
    InviteAck answer;
    answer.sender = kAnn;
    answer.id = id;
    answer.answer = static_cast<uint8_t>(result);
    const size_t lines = Lines(frame_).size();
    FromPeer(answer, [&] { return Page().Invitation().state == 0 || Lines(frame_).size() > lines; });
  }
  void Press(const char* id) {
    HtmlCommandRecord record{};
    record.window = Page().m_hWnd;
    record.code = HTMLCMD_BUTTON_CLICK;
    for (size_t n = 0; id[n]; ++n) record.id[n] = static_cast<wchar_t>(id[n]);
    SendMessageW(Page().m_hWnd, WM_HTMLCOMMAND, HTMLCMD_BUTTON_CLICK, reinterpret_cast<LPARAM>(&record));
    CoreTest::Pump();
  }
  void SetDevice(int device) {
    DB::tFriend row;
    row.friend_id = kAnn;
    ASSERT_TRUE(LocalDB::Instance().Find(row));
    row.device = device;
    LocalDB::Instance().Update(row);
    View(frame_).GetFriend().device = device;
  }
  bool Posted(UINT message, WPARAM wParam) {
    const Outcome wanted{message, wParam};
    return CoreTest::PumpUntil([&] {
      return std::find(Outcomes().begin(), Outcomes().end(), wanted) != Outcomes().end();
    });
  }
  bool LineShown(const wchar_t* key) {
    for (const auto& line : Lines(frame_))
      if (line == Text(key)) return true;
    return false;
  }
  bool CallWindowOpen() { return core_->QueryFrame(CChat_P2PView::kFrameKind, kAnn, 0, nullptr) != nullptr; }
  // The call window's view once it took the connect command: joined at the traversal server of
  // the invitation (stored as server 4), with the invitation's kind and direction.
  CChat_P2PView* ConnectedCall() {
    CChat_P2PView* found = nullptr;
    CoreTest::PumpUntil([&] {
      HWND call = core_->QueryFrame(CChat_P2PView::kFrameKind, kAnn, 0, nullptr);
      HWND view = call ? ViewWindow(call) : nullptr;
      auto* object = view ? static_cast<ATL::CWindowImplRoot*>(GetPropW(view, L"ATL.CWindowImpl")) : nullptr;
      found = object ? dynamic_cast<CChat_P2PView*>(object) : nullptr;
      return found && found->Clients() == 1;
    });
    return found;
  }
  void StoreTraversalServer() {
    DB::tEntry entry;
    entry.entry_type = L"STUN";
    entry.server_id = 4;
    entry.entry_addr = stun_.Address();
    LocalDB::Instance().Insert(entry);
  }

  TestServers::StunServer stun_{TestServers::StunServer::Options{}};

  HWND frame_ = nullptr;
  INT_PTR answer_ = IDOK;
  std::vector<std::wstring> asked_;
  std::unique_ptr<Platform::ScopedDialogHook> hook_;
};

TEST_F(InvitePage, AnAcceptedVideoInvitationOpensTheCallWindowAndReturnsToTheConversation) {
  StoreTraversalServer();
  Invite(2, 500);
  ASSERT_TRUE(AwaitSent(InviteReq::kType, 1));
  const InviteReq sent = Sent<InviteReq>()[0];
  EXPECT_EQ(sent.sender, kLin);
  EXPECT_EQ(sent.type, 2);
  EXPECT_EQ(sent.id, 500);
  EXPECT_EQ(sent.svrid, 4);
  CoreTest::Pump();
  EXPECT_EQ(Page().Invitation().state, 1);
  EXPECT_EQ(Page().Invitation().direction, 1);
  EXPECT_EQ(ChatState(), 2);
  EXPECT_EQ(Page().SentList().size(), 1u);

  Answer(500, 1);
  EXPECT_EQ(Page().Invitation().state, 0);
  EXPECT_EQ(Page().Invitation().id, 0);
  EXPECT_TRUE(Page().SentList().empty());
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return ChatState() == 1 && LineShown(L"MSG_CHAT_INVITEACCEPT"); }));
  CChat_P2PView* call = ConnectedCall();
  ASSERT_TRUE(call);
  EXPECT_EQ(call->Type(), 2);
  EXPECT_EQ(call->Direction(), 1);
}

TEST_F(InvitePage, AReceivedInvitationNamesTheDeviceAndIsAcceptedWithItsNumber) {
  StoreTraversalServer();
  SetDevice(6);
  Request(1, 600);
  ASSERT_EQ(Page().Invitation().state, 2);
  EXPECT_EQ(Page().Invitation().direction, 2);
  ASSERT_FALSE(Notices().empty());
  EXPECT_NE(Notices().back().find(L"Linux客户端"), std::wstring::npos) << Notices().back();
  EXPECT_EQ(ChatState(), 2);
  const htmlayout::dom::element root = htmlayout::dom::element::root_element(Page().m_hWnd);
  EXPECT_EQ(root.find_first("[id='panel_invite']").attribute("direct"), L"user2");
  EXPECT_EQ(root.find_first("[id='invite_img']").attribute("tp"), L"voip");
  EXPECT_NE(root.find_first("[id='invite_text']").text().find(L"(Linux客户端)"), std::wstring::npos);

  Press("BTN_ACCEPT");
  ASSERT_TRUE(AwaitSent(InviteAck::kType, 1));
  const InviteAck ack = Sent<InviteAck>()[0];
  EXPECT_EQ(ack.sender, kLin);
  EXPECT_EQ(ack.id, 600);
  EXPECT_EQ(ack.answer, 1);
  EXPECT_TRUE(Posted(4126, 1));
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return ChatState() == 1; }));
  CChat_P2PView* call = ConnectedCall();
  ASSERT_TRUE(call);
  EXPECT_EQ(call->Type(), 1);
  EXPECT_EQ(call->Direction(), 2);
}

// The peer's picture path is its own text: quoted and escaped, it stays one address in the style.
TEST_F(InvitePage, ThePanelsPictureIsTheAvatarFileQuoted) {
  const std::string path = TestEnv::Root() + "/ann\") red; x(\"b.png";
  TestEnv::WriteFile(path, "picture");
  View(frame_).GetFriend().avatar = Platform::Utf8ToWide(path);
  Request(1, 650);
  ASSERT_EQ(Page().Invitation().state, 2);
  const htmlayout::dom::element root = htmlayout::dom::element::root_element(Page().m_hWnd);
  EXPECT_EQ(root.find_first("[id='invite_avatar']").get_style_attribute("background-image"),
            htmlayout::CssUrl(L"file://" + Platform::Utf8ToWide(path)));
}

// The invited side's refusals: a call window already open answers busy, an unknown kind is
// declined; neither shows the panel.
TEST_F(InvitePage, RequestsThatCannotBeTakenAreAnsweredAtOnce) {
  const struct {
    int type;
    bool callOpen;
    int result;
    UINT outcome;
  } cases[] = {
      {1, true, 2, 4130},
      {2, true, 2, 4130},
      {3, false, 0, 4127},
  };
  int id = 700;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    HWND call = c.callOpen ? CP2PFrame::OpenFrame(nullptr, kAnn, 0, nullptr, SW_SHOW) : nullptr;
    CoreTest::Pump();
    const size_t acks = Sent<InviteAck>().size();
    Request(c.type, ++id);
    ASSERT_TRUE(AwaitSent(InviteAck::kType, acks + 1));
    const InviteAck ack = Sent<InviteAck>().back();
    EXPECT_EQ(ack.id, id);
    EXPECT_EQ(ack.answer, c.result);
    EXPECT_EQ(Page().Invitation().state, 0);
    EXPECT_EQ(Page().Invitation().id, 0);
    EXPECT_TRUE(Posted(c.outcome, 1));
    EXPECT_EQ(ChatState(), 1);
    if (call) core_->CloseFrame(call);
    CoreTest::Pump();
  }
}

TEST_F(InvitePage, TheInvitersPageEndsOnBusyOrDeclineAndIgnoresAnswersThatAreNotItsOwn) {
  Invite(1, 800);
  ASSERT_TRUE(AwaitSent(InviteReq::kType, 1));
  CoreTest::Pump();
  Notices().clear();
  // Another number, or another sender: nothing changes, and a third user's request is not this
  // window's to refuse.
  InviteAck other;
  other.sender = kAnn;
  other.id = 801;
  other.answer = 1;
  const size_t acks = messenger_->Acks().size();
  messenger_->Inject(kLin, other, kAnn);
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return messenger_->Acks().size() > acks; }));
  CoreTest::Pump();
  InviteAck stranger;
  stranger.sender = kBob;
  stranger.id = 800;
  stranger.answer = 1;
  InviteReq third;
  third.sender = kBob;
  third.type = 1;
  third.id = 900;
  EXPECT_EQ(Deliver(frame_, stranger), 0);
  EXPECT_EQ(Deliver(frame_, third), 0);
  EXPECT_EQ(Page().Invitation().state, 1);
  EXPECT_EQ(Page().Invitation().id, 800);
  EXPECT_TRUE(Notices().empty());
  EXPECT_TRUE(Sent<InviteAck>().empty());

  Answer(800, 2);
  EXPECT_EQ(Page().Invitation().state, 0);
  EXPECT_EQ(Notices(), std::vector<std::wstring>{Text(L"MSG_CHAT_INVITEBUSY")});
  EXPECT_TRUE(Posted(4130, 0));
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return ChatState() == 1; }));
  EXPECT_FALSE(CallWindowOpen());

  Invite(1, 802);
  ASSERT_TRUE(AwaitSent(InviteReq::kType, 2));
  CoreTest::Pump();
  Answer(802, 0);
  EXPECT_EQ(Page().Invitation().state, 0);
  EXPECT_TRUE(Posted(4127, 0));
}

TEST_F(InvitePage, AnAnswerArrivingWhileTheUserIsInvitedIsLeftAlone) {
  Request(2, 1000);
  ASSERT_EQ(Page().Invitation().state, 2);
  InviteAck answer;
  answer.sender = kAnn;
  answer.id = 1000;
  answer.answer = 1;
  EXPECT_EQ(Deliver(frame_, answer), 0);
  EXPECT_EQ(Page().Invitation().state, 2);
  EXPECT_FALSE(CallWindowOpen());
  // Their cancel of it ends it.
  InviteCancel cancel;
  cancel.sender = kAnn;
  cancel.id = 1000;
  FromPeer(cancel, [&] { return Page().Invitation().state == 0; });
  EXPECT_TRUE(Posted(4125, 0));
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return ChatState() == 1; }));
}

TEST_F(InvitePage, TheTimerEndsAnUnansweredInvitationAfterTwoMinutes) {
  Platform::ManualClock clock;
  Platform::ScopedClock inForce(clock);
  Invite(2, 1100);
  ASSERT_TRUE(AwaitSent(InviteReq::kType, 1));
  auto tick = [&] { SendMessageW(Page().m_hWnd, WM_TIMER, CChatPage_Invite::kTimerId, 0); };
  clock.Advance(120000);
  tick();
  EXPECT_EQ(Page().Invitation().state, 1);
  EXPECT_TRUE(Sent<InviteCancel>().empty());
  clock.Advance(1);
  tick();
  EXPECT_EQ(Page().Invitation().state, 0);
  ASSERT_TRUE(AwaitSent(InviteCancel::kType, 1));
  EXPECT_EQ(Sent<InviteCancel>()[0].id, 1100);
  EXPECT_TRUE(Posted(4125, 1));
  EXPECT_TRUE(Posted(4128, 0));
}

TEST_F(InvitePage, ADatagramTimeOutEndsOnlyTheInvitationItBelongsTo) {
  Invite(1, 1200);
  ASSERT_TRUE(AwaitSent(InviteReq::kType, 1));
  const int first = Page().SentList().at(0);
  Answer(1200, 0);
  Invite(1, 1201);
  ASSERT_TRUE(AwaitSent(InviteReq::kType, 2));
  CoreTest::Pump();
  UI::MsgrTimeoutT<UI::UiData> late;
  late.task = first;
  EXPECT_EQ(Deliver(frame_, late), 0);
  EXPECT_EQ(Page().Invitation().state, 1);
  UI::MsgrTimeoutT<UI::UiData> current;
  current.task = Page().SentList().at(0);
  EXPECT_EQ(Deliver(frame_, current), 1);
  EXPECT_EQ(Page().Invitation().state, 0);
  EXPECT_TRUE(Posted(4128, 0));
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return ChatState() == 1; }));

  Invite(1, 1202);
  ASSERT_TRUE(AwaitSent(InviteReq::kType, 3));
  UI::MsgrNetErrorT<UI::UiData> error;
  error.error = 10054;
  EXPECT_EQ(Deliver(frame_, error), 1);
  EXPECT_EQ(Page().Invitation().state, 0);
  EXPECT_TRUE(Posted(4129, 10054));
}

// Closing the chat window withdraws an invitation under way even while another panel shows;
// Cancel to the question keeps the window and the invitation.
TEST_F(InvitePage, ClosingTheChatWindowAsksWhileAnInvitationIsUnderWay) {
  Invite(2, 1300);
  ASSERT_TRUE(AwaitSent(InviteReq::kType, 1));
  CoreTest::Pump();
  View(frame_).SetChatState(MSGR::IChatClient::kInfo);
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return ChatState() == MSGR::IChatClient::kInfo; }));
  UI::CloseQueryT<UI::UiData> query;
  answer_ = IDCANCEL;
  EXPECT_EQ(Deliver(frame_, query), 0);
  EXPECT_EQ(asked_, std::vector<std::wstring>{Text(L"MSGBOX_CHAT_CANCELINVITE")});
  EXPECT_EQ(Page().Invitation().state, 1);
  answer_ = IDOK;
  EXPECT_EQ(Deliver(frame_, query), 1);
  EXPECT_EQ(Page().Invitation().state, 0);
  ASSERT_TRUE(AwaitSent(InviteCancel::kType, 1));
  // With nothing under way the window closes without a question.
  asked_.clear();
  EXPECT_EQ(Deliver(frame_, query), 1);
  EXPECT_TRUE(asked_.empty());
}

TEST_F(InvitePage, ThePeerGoingOfflineEndsTheInvitationSilently) {
  Request(1, 1400);
  ASSERT_EQ(Page().Invitation().state, 2);
  // The view reads the peer's row again on the change and the page sees the peer offline there.
  SetOnline(kAnn, false);
  UI::FriendInfoChangedT<UI::UiData> changed;
  changed.friend_id = kAnn;
  Deliver(frame_, changed);
  EXPECT_EQ(Page().Invitation().state, 0);
  EXPECT_TRUE(Sent<InviteAck>().empty());
  EXPECT_TRUE(Sent<InviteCancel>().empty());
}

// A whiteboard invitation names a meeting; it is taken only for one the two users made, which the
// directory is asked about before Accept is possible, and the panel says which meeting it is.
class WhiteboardInvite : public InvitePage {
 protected:
  void SetUp() override {
    InvitePage::SetUp();
    Joined().clear();
    FrameOpeners::Register(FrameType::kMeeting, &RecordJoin);
  }
  int AddMeeting(const std::wstring& creator, int kind = CChatPage_Invite::kPrivateMeeting) {
    TestServers::DirectoryMeeting meeting;
    meeting.info.name = L"Geometry board";
    meeting.info.kind = static_cast<int16_t>(kind);
    meeting.info.masters = creator;
    return directory_.AddMeeting(meeting);
  }
  static std::vector<int>& Joined() {
    static std::vector<int> meetings;
    return meetings;
  }
  static HWND RecordJoin(HWND, int meeting, int, const wchar_t*, int) {
    Joined().push_back(meeting);
    return nullptr;
  }
  std::wstring MeetingLine() {
    return htmlayout::dom::element::root_element(Page().m_hWnd).find_first("[id='invite_meeting']").text();
  }
};

TEST_F(WhiteboardInvite, TheMeetingIsShownAndJoinedOnceTheDirectorySaysThePeerMadeIt) {
  const int meeting = AddMeeting(L"ANN");
  Request(4, meeting);
  ASSERT_EQ(Page().Invitation().state, 2);
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return Page().InvitedMeeting().checked; }));
  EXPECT_NE(MeetingLine().find(L"Geometry board"), std::wstring::npos) << MeetingLine();
  EXPECT_NE(MeetingLine().find(View(frame_).GetShowName()), std::wstring::npos) << MeetingLine();
  Press("BTN_ACCEPT");
  ASSERT_TRUE(AwaitSent(InviteAck::kType, 1));
  EXPECT_EQ(Sent<InviteAck>()[0].answer, 1);
  EXPECT_EQ(Joined(), std::vector<int>{meeting});
}

TEST_F(WhiteboardInvite, AMeetingNeitherUserMadeIsDeclinedAndNeverJoined) {
  const struct {
    const wchar_t* creator;
    int kind;
  } cases[] = {{L"cid", CChatPage_Invite::kPrivateMeeting}, {L"ann", 1}, {nullptr, 0}};
  int id = 900;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.creator ? Platform::WideToUtf8(c.creator) : std::string("no meeting"));
    const int meeting = c.creator ? AddMeeting(c.creator, c.kind) : ++id;
    const size_t acks = Sent<InviteAck>().size();
    Request(4, meeting);
    // Accept before the answer does nothing.
    Press("BTN_ACCEPT");
    ASSERT_TRUE(AwaitSent(InviteAck::kType, acks + 1));
    EXPECT_EQ(Sent<InviteAck>().back().answer, 0);
    EXPECT_EQ(Sent<InviteAck>().back().id, meeting);
    EXPECT_TRUE(CoreTest::PumpUntil([&] { return Page().Invitation().state == 0; }));
    EXPECT_NE(std::find(Notices().begin(), Notices().end(), Text(L"ERROR_INVITE_BADMEETING")), Notices().end());
  }
  EXPECT_TRUE(Joined().empty());
}

// Who sent an invitation's datagram is the header's sender as the server relays it: a third user
// writing the peer's id into the body changes nothing.
class InviteSender : public InvitePage {
 protected:
  // Relayed by the server from `sender` and taken in by the client (it acknowledged it).
  template <class Record>
  void Relayed(Record& record, int sender) {
    const size_t acks = messenger_->Acks().size();
    ASSERT_NE(messenger_->Inject(kLin, record, sender), 0);
    ASSERT_TRUE(CoreTest::PumpUntil([&] { return messenger_->Acks().size() > acks; }));
    CoreTest::Pump();
  }
};

TEST_F(InviteSender, AnAnswerForgedByAThirdUserChangesNothingAndThePeersOwnIsTaken) {
  StoreTraversalServer();
  Invite(1, 1500);
  ASSERT_TRUE(AwaitSent(InviteReq::kType, 1));
  CoreTest::Pump();
  InviteAck forged;
  forged.sender = kAnn;
  forged.id = 1500;
  forged.answer = 1;
  Relayed(forged, kBob);
  EXPECT_EQ(Page().Invitation().state, 1);
  EXPECT_EQ(Page().Invitation().id, 1500);
  EXPECT_FALSE(CallWindowOpen());

  Answer(1500, 1);
  EXPECT_EQ(Page().Invitation().state, 0);
  ASSERT_TRUE(ConnectedCall());
}

TEST_F(InviteSender, AForgedRequestOrCancelIsNotTheWindowsAndAForgedHangUpLeavesTheCall) {
  StoreTraversalServer();
  InviteReq request;
  request.sender = kAnn;
  request.type = 1;
  request.id = 1600;
  request.svrid = 4;
  Relayed(request, kBob);
  EXPECT_EQ(Page().Invitation().state, 0);

  Request(1, 1601);
  ASSERT_EQ(Page().Invitation().state, 2);
  InviteCancel cancel;
  cancel.sender = kAnn;
  cancel.id = 1601;
  Relayed(cancel, kBob);
  EXPECT_EQ(Page().Invitation().state, 2);

  Press("BTN_ACCEPT");
  ASSERT_TRUE(ConnectedCall());
  typedef MSGR::P2PCancelT<MSGR::MsgrData> P2PCancel;
  P2PCancel hangUp;
  hangUp.sender = kAnn;
  Relayed(hangUp, kBob);
  EXPECT_TRUE(CallWindowOpen());
  Relayed(hangUp, kAnn);
  EXPECT_TRUE(CoreTest::PumpUntil([&] { return !CallWindowOpen(); }));
}

// However the chat window goes while an invitation runs, the peer is told: the own invitation is
// withdrawn, the peer's declined, so the panel on the other side closes too.
class InviteWithdraw : public InvitePage {
 protected:
  enum Way { kCloseButton, kClosedByTheClient, kLoggingOff };
  void End(Way way) {
    if (way == kCloseButton) {
      HtmlCommandRecord record{};
      record.window = ViewWindow(frame_);
      record.code = HTMLCMD_BUTTON_CLICK;
      std::wcscpy(record.id, L"BTN_CLOSE2");
      SendMessageW(record.window, WM_HTMLCOMMAND, HTMLCMD_BUTTON_CLICK, reinterpret_cast<LPARAM>(&record));
    } else if (way == kClosedByTheClient) {
      core_->CloseFrame(frame_);
    } else {
      UI::ClientStateChangedT<UI::UiData> changed;
      changed.state = Tessel::kLoggingOff;
      Deliver(frame_, changed);
    }
    CoreTest::Pump();
  }
};

TEST_F(InviteWithdraw, TheInvitationUnderWayIsWithdrawnOrDeclinedWithoutAQuestion) {
  const struct {
    Way way;
    bool own;
  } cases[] = {{kCloseButton, true},  {kCloseButton, false}, {kClosedByTheClient, true},
               {kClosedByTheClient, false}, {kLoggingOff, true}, {kLoggingOff, false}};
  int id = 1700;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "way " << c.way << (c.own ? " own" : " peer's"));
    if (!IsWindow(frame_)) {
      frame_ = Open();
      ASSERT_TRUE(CoreTest::PumpUntil([&] { return Page().m_hWnd != nullptr; }));
    }
    ++id;
    const size_t cancels = Sent<InviteCancel>().size(), acks = Sent<InviteAck>().size();
    if (c.own) {
      const size_t requests = Sent<InviteReq>().size();
      Invite(1, id);
      ASSERT_TRUE(AwaitSent(InviteReq::kType, requests + 1));
      CoreTest::Pump();
    } else {
      Request(1, id);
    }
    ASSERT_NE(Page().Invitation().state, 0);
    End(c.way);
    if (c.own) {
      ASSERT_TRUE(AwaitSent(InviteCancel::kType, cancels + 1));
      EXPECT_EQ(Sent<InviteCancel>().back().id, id);
    } else {
      ASSERT_TRUE(AwaitSent(InviteAck::kType, acks + 1));
      EXPECT_EQ(Sent<InviteAck>().back().id, id);
      EXPECT_EQ(Sent<InviteAck>().back().answer, 0);
    }
    EXPECT_TRUE(asked_.empty());
    if (c.way != kLoggingOff) {
      EXPECT_TRUE(CoreTest::PumpUntil([&] { return !IsWindow(frame_); }));
    }
  }
}

}  // namespace
}  // namespace ChatTest
