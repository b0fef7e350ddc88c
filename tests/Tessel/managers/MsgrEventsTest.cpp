// Messenger events offered to the messenger manager by a running core.
#include <gtest/gtest.h>

#include "Common/ConfigMgr.h"
#include "EventsFixture.h"
#include "Tessel/core/LoginSupport.h"
#include "Tessel/db/tEntry.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/db/tGroup.h"
#include "Tessel/db/tGroupMember.h"
#include "Platform/user/Window.h"
#include "Platform/winsock/Winsock.h"
#include "Tessel/net/msgr/MsgrHeader.h"
#include "Tessel/net/msgr/MsgrMessages.h"
#include "Tessel/net/root/RootMessagesContacts.h"
#include "Tessel/net/engine/NetHelper.h"
#include "Tessel/net/engine/TaskEngine.h"
#include "Tessel/ui/chat/ChatView.h"
#include "Tessel/ui/chat/FileView.h"
#include "Tessel/ui/main/NotifyWnd.h"
#include "Tessel/ui/meeting/InviteRecvView.h"
#include "Tessel/ui/meeting/MeetView.h"
#include "servers/messenger/MessengerServer.h"
#include "support/TestSupport.h"

namespace EventsTest {
namespace {

typedef MSGR::OnlineT<MSGR::MsgrData> Online;
typedef MSGR::Online2T<MSGR::MsgrData> Online2;

// The stored row of that friend, valid or not.
DB::tFriend StoredFriend(int id) {
  DB::tFriend row;
  row.friend_id = id;
  if (LocalDB::Instance().Find(row)) return row;
  row.valid = false;
  EXPECT_TRUE(LocalDB::Instance().Find(row));
  return row;
}

void StoreFriend(int id) {
  DB::tFriend row;
  row.friend_id = id;
  row.fullname = L"old";
  LocalDB::Instance().Insert(row);
}

void StoreMember(int group, int user, int settings = 0) {
  DB::tGroupMember row;
  row.group_id = group;
  row.user_id = user;
  row.fullname = L"member " + std::to_wstring(user);
  row.settings = settings;
  LocalDB::Instance().Insert(row);
}

// Stamped as the core stamps what arrives: from the messenger server, or from somewhere else.
template <class Record>
Record& FromServer(Record& record) {
  const Netlib::SocketAddress server = Tessel::Instance()->GetMsgrServer();
  record.from_mark = 0xFFFFFFFF;
  record.from_ip = server.NetAddress();
  record.from_port = server.NetPort();
  return record;
}
template <class Record>
Record& FromStranger(Record& record) {
  record.from_mark = 0xFFFFFFFF;
  record.from_ip = Netlib::SocketAddress(0xC0000263, 7001).NetAddress();
  record.from_port = Netlib::SocketAddress(0xC0000263, 7001).NetPort();
  return record;
}

DB::tGroupMember StoredMember(int group, int user) {
  DB::tGroupMember row;
  row.group_id = group;
  row.user_id = user;
  LocalDB::Instance().Find(row);
  return row;
}

class MsgrEvents : public EventsFixture {};

TEST_F(MsgrEvents, PresenceBeforeTheClientIsOnlineIsOnlyLogged) {
  StoreFriend(42);
  Online online;
  online.user = 42;
  online.fullname = L"Ann";
  EXPECT_EQ(1, Deliver(FromServer(online), Tessel::kLoggingIn));
  MSGR::OfflineT<MSGR::MsgrData> offline;
  offline.user = 42;
  EXPECT_EQ(1, Deliver(FromServer(offline), Tessel::kLoggingIn));
  EXPECT_EQ(L"old", StoredFriend(42).fullname);
  EXPECT_FALSE(StoredFriend(42).online);
  EXPECT_TRUE(frame_.Of(8605).empty());
  EXPECT_EQ(1u, log_.Find(L"Tessel::OnMsgrData_Online()", L"m_UserId=42").size());
  EXPECT_EQ(1u, log_.Find(L"Tessel::OnMsgrData_offline()", L"m_UserId=42").size());
}

TEST_F(MsgrEvents, AGroupOnlyMemberIsUpdatedWithTheServerEntryAndAnnounced) {
  StoreMember(5, 42);
  DB::tEntry entry;
  entry.entry_addr = Netlib::SocketAddress(0x0A000005, 8000);
  entry.entry_type = L"MSGR";
  entry.server_id = 3;
  LocalDB::Instance().Insert(entry);
  Online online;
  online.user = 42;
  online.fullname = L"Ann";
  online.status = 0xFF;  // a signed byte on the wire
  online.msgrsvr_id = 3;
  EXPECT_EQ(1, Deliver(FromServer(online)));
  const DB::tGroupMember member = StoredMember(5, 42);
  EXPECT_TRUE(member.online);
  EXPECT_EQ(L"Ann", member.fullname);
  EXPECT_EQ(-1, member.status);
  EXPECT_EQ(L"10.0.0.5:8000", member.entry_addr);
  EXPECT_EQ(0, Count("select count(*) from tFriend"));
  ASSERT_EQ(1u, frame_.Of(8605).size());
  EXPECT_EQ(42, frame_.Of(8605)[0].value);

  MSGR::OfflineT<MSGR::MsgrData> offline;
  offline.user = 42;
  EXPECT_EQ(1, Deliver(FromServer(offline)));
  EXPECT_FALSE(StoredMember(5, 42).online);
  EXPECT_EQ(-1, StoredMember(5, 42).status);
  EXPECT_EQ(2u, frame_.Of(8605).size());
}

TEST_F(MsgrEvents, ADatabaseErrorIsLoggedUnderTheHandlerAndTheEventStillAnnounced) {
  LocalDB::Instance().Shutdown();
  Online online;
  online.user = 42;
  EXPECT_EQ(1, Deliver(FromServer(online)));
  MSGR::OfflineT<MSGR::MsgrData> offline;
  offline.user = 42;
  EXPECT_EQ(1, Deliver(FromServer(offline)));
  EXPECT_EQ(2u, frame_.Of(8605).size());
  EXPECT_EQ(1u, log_.Find(L"MsgrMgr::OnMsgrData_Online()", L"Error").size());
  EXPECT_EQ(1u, log_.Find(L"MsgrMgr::OnMsgrData_Offline()", L"Error").size());
}

TEST_F(MsgrEvents, Online2StoresTheMacAndDeviceOfItsDeviceText) {
  StoreFriend(42);
  Online2 online;
  online.user = 42;
  online.device = L"0112AB34CD56EF7890";
  EXPECT_EQ(1, Deliver(FromServer(online)));
  EXPECT_EQ(L"0112AB34CD56EF78", StoredFriend(42).mac_addr);
  EXPECT_EQ(1, StoredFriend(42).device);
  EXPECT_TRUE(StoredFriend(42).online);
  EXPECT_EQ(1u, log_.Find(L"Tessel::OnMsgrData_Online()", L"dev=1").size());
}

// On a first login the friend list comes after the server brought the friends' presence; the
// directory's answer remembers them offline.
TEST_F(MsgrEvents, PresenceHeardBeforeTheFriendListMarksTheListedRow) {
  const struct {
    const char* what;
    int user;
    bool offlineAfter;
  } cases[] = {{"online", 42, false}, {"online, then offline", 43, true}};
  for (const auto& c : cases) {
    Online2 online;
    online.user = c.user;
    online.fullname = L"Ann Lee";
    online.status = 2;
    online.entry_addr = L"10.0.0.5:8000";
    online.device = L"01AB";
    EXPECT_EQ(1, Deliver(FromServer(online))) << c.what;
    if (c.offlineAfter) {
      MSGR::OfflineT<MSGR::MsgrData> offline;
      offline.user = c.user;
      EXPECT_EQ(1, Deliver(FromServer(offline))) << c.what;
    }
    ROOT::FriendT<SmartData::IData> listed;
    listed.friend_id = c.user;
    listed.fullname = L"Ann";
    ROOT::GetFriendsT<ROOT::RootData> reply;
    reply.friends = {listed};
    EXPECT_EQ(1, Deliver(reply)) << c.what;
    const DB::tFriend row = StoredFriend(c.user);
    EXPECT_EQ(!c.offlineAfter, row.online) << c.what;
    EXPECT_EQ(c.offlineAfter ? L"Ann" : L"Ann Lee", row.fullname) << c.what;
    EXPECT_EQ(c.offlineAfter ? 0 : 2, row.status) << c.what;
    EXPECT_EQ(c.offlineAfter ? L"" : L"10.0.0.5:8000", row.entry_addr) << c.what;
    EXPECT_EQ(c.offlineAfter ? 0 : 1, row.device) << c.what;
  }
}

TEST_F(MsgrEvents, TheNotifySettingChoosesWhenTheOnlinePopupShows) {
  LoginTest::Config();
  const struct {
    int notify;
    bool shown;
  } cases[] = {{0, false}, {2, false}, {4, true}, {5, true}, {7, true}, {8, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.notify);
    GetAppConfig()->SetInt(L"config", L"notify", c.notify);
    const int before = CNotifyWnd::StackSlot();
    Online2 online;
    online.user = 43;  // no stored friend: the pop-up shows all the same
    online.fullname = L"Bob";
    Deliver(FromServer(online));
    EXPECT_EQ(c.shown ? before + 1 : before, CNotifyWnd::StackSlot());
  }
  GetAppConfig()->SetInt(L"config", L"notify", 0);
}

TEST_F(MsgrEvents, AGroupMessageOfANonMemberIsDropped) {
  const std::wstring body = L"<text id=\"m1\"><![CDATA[hi]]></text>";
  StoreMember(5, kSelf, 1);  // a group the user keeps closed: stored, no window
  MSGR::GroupMessageT<MSGR::MsgrData> message;
  message.sender = 99;
  message.group = 5;
  message.body = body;
  FillMsgrHeader(MSGR::kMsgrReliable, 99, kSelf, &message);
  EXPECT_EQ(1, Deliver(message));
  EXPECT_EQ(0, Count("select count(*) from tMessage"));
  // A non-member writing a member's id into the body is still the non-member.
  StoreMember(5, 99);
  MSGR::GroupMessageT<MSGR::MsgrData> forged = message;
  FillMsgrHeader(MSGR::kMsgrReliable, 98, kSelf, &forged);
  EXPECT_EQ(1, Deliver(forged));
  EXPECT_EQ(0, Count("select count(*) from tMessage"));
  EXPECT_EQ(1, Deliver(message));
  EXPECT_EQ(1, Count("select count(*) from tMessage where peer_id=5 and msg_tp=4 and from_id=99"));
}

TEST_F(MsgrEvents, GroupChangesReachTheGroupRowsAndTheGroupWindow) {
  ConversationFrame group(1003, 5);
  MSGR::AddGroupMemberT<MSGR::MsgrData> added;
  added.group = 5;
  added.user = 42;
  added.fullname = L"Ann";
  added.showname = L"ann";
  EXPECT_EQ(1, Deliver(FromServer(added)));
  EXPECT_EQ(L"ann", StoredMember(5, 42).showname);
  // Told twice: updated, not refused.
  added.showname = L"annie";
  EXPECT_EQ(1, Deliver(added));
  EXPECT_EQ(L"annie", StoredMember(5, 42).showname);
  MSGR::RemoveGroupMemberT<MSGR::MsgrData> removed;
  removed.group = 5;
  removed.user = 42;
  EXPECT_EQ(1, Deliver(FromServer(removed)));
  EXPECT_EQ(0, Count("select count(*) from tGroupMember"));
}

class PeerMessageSafety : public EventsFixture {};

// Anybody can send a datagram that claims any sender: group and presence changes count only from
// the server.
TEST_F(PeerMessageSafety, GroupAndPresenceChangesFromAStrangersAddressChangeNothing) {
  StoreMember(5, 42);
  DB::tGroup group;
  group.group_id = 5;
  group.group_name = L"Class 5";
  LocalDB::Instance().Insert(group);
  const int members = Count("select count(*) from tGroupMember");

  MSGR::RemoveGroupMemberT<MSGR::MsgrData> removed;
  removed.group = 5;
  removed.user = 42;
  Deliver(FromStranger(removed));
  MSGR::AddGroupMemberT<MSGR::MsgrData> added;
  added.group = 5;
  added.user = 66;
  Deliver(FromStranger(added));
  MSGR::GroupInfoChangeT<MSGR::MsgrData> change;
  change.group = 5;
  change.group_name = L"Renamed";
  Deliver(FromStranger(change));
  Deliver(change);  // not stamped at all
  Online online;
  online.user = 42;
  online.fullname = L"Forged";
  Deliver(FromStranger(online));
  MSGR::OfflineT<MSGR::MsgrData> offline;
  offline.user = 42;
  Deliver(FromStranger(offline));

  EXPECT_EQ(members, Count("select count(*) from tGroupMember"));
  EXPECT_EQ(1, Count("select count(*) from tGroupMember where group_id=5 and user_id=42"));
  EXPECT_EQ(1, Count("select count(*) from tGroup where group_id=5 and group_name='Class 5'"));
  EXPECT_TRUE(frame_.Of(8606).empty());
  EXPECT_NE(L"Forged", StoredMember(5, 42).fullname);
  EXPECT_TRUE(frame_.Of(8605).empty());
}

TEST_F(MsgrEvents, AHistoryWithADuplicateIsStoredOnceAndPostedNewestFirst) {
  ConversationFrame chat(CChatView::kFrameKind, 42);
  std::vector<MsgrMgr::HistoryRecord> records(3);
  const wchar_t* bodies[] = {L"<text id=\"a\"><![CDATA[1]]></text>", L"<text id=\"b\"><![CDATA[2]]></text>",
                             L"<text id=\"a\"><![CDATA[1]]></text>"};
  for (size_t i = 0; i < records.size(); ++i) {
    records[i].msg_tp = 3;
    records[i].from_id = i == 1 ? kSelf : 42;
    records[i].to_id = i == 1 ? 42 : kSelf;
    records[i].context = bodies[i];
  }
  mgr_->OnGetMessages(records);
  EXPECT_EQ(2, Count("select count(*) from tMessage where peer_id=42 and msg_tp=3"));
  CoreTest::Pump();
  ASSERT_EQ(3u, chat.bodies.size());
  EXPECT_EQ(bodies[2], chat.bodies[0]);
  EXPECT_EQ(bodies[1], chat.bodies[1]);
  EXPECT_EQ(bodies[0], chat.bodies[2]);
}

TEST_F(MsgrEvents, HistoryTextsWithoutAnIdAreEachStoredOnceAlsoWhenFetchedAgain) {
  struct Case {
    int from;
    double time;
    const wchar_t* body;
  } cases[] = {
      {42, 45293.5, L"plain words"},
      {42, 45293.6, L"plain words"},  // the same words later: another message
      {kSelf, 45293.5, L"plain words"},
      {42, 45293.5, L"<text><![CDATA[no id]]></text>"},
  };
  std::vector<MsgrMgr::HistoryRecord> records;
  for (const Case& c : cases) {
    MsgrMgr::HistoryRecord record;
    record.msg_tp = 3;
    record.from_id = c.from;
    record.to_id = c.from == kSelf ? 42 : kSelf;
    record.msg_time = c.time;
    record.context = c.body;
    records.push_back(record);
  }
  mgr_->OnGetMessages(records);
  EXPECT_EQ(4, Count("select count(*) from tMessage where peer_id=42 and msg_tp=3"));
  mgr_->OnGetMessages(records);
  EXPECT_EQ(4, Count("select count(*) from tMessage where peer_id=42 and msg_tp=3"));
}

TEST_F(MsgrEvents, AnInvitationOpensItsWindowUnlessAMeetingIsOpen) {
  MSGR::InviteReq2T<MSGR::MsgrData> invite;
  invite.id = 9001;
  {
    ConversationFrame meeting(CMeetView::kFrameKind, 500);
    EXPECT_EQ(1, Deliver(invite));
    EXPECT_EQ(nullptr, core_->QueryFrame(CMeetView_InviteRecv::kFrameKind, 9001, 0, nullptr));
  }
  Deliver(invite);
  HWND window = core_->QueryFrame(CMeetView_InviteRecv::kFrameKind, 9001, 0, nullptr);
  ASSERT_TRUE(window);
  EXPECT_TRUE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
  DestroyWindow(window);
}

TEST_F(MsgrEvents, AFriendsFileOfferIsAnnouncedAndOpensItsTransferWindowAStrangersNeither) {
  StoreFriend(42);
  for (int sender : {43, 42}) {
    SCOPED_TRACE(sender);
    MSGR::FileTransReqT<MSGR::MsgrData> offer;
    offer.sender = sender;
    offer.file_id = 7;
    offer.file_name = L"notes.txt";
    offer.file_size = 1048576;
    const int before = CNotifyWnd::StackSlot();
    EXPECT_EQ(1, Deliver(offer));
    EXPECT_EQ(sender == 42 ? before + 1 : before, CNotifyWnd::StackSlot());
    HWND window = core_->QueryFrame(CFileView::kFrameKind, sender, 7, nullptr);
    if (sender == 43) {
      EXPECT_FALSE(window);  // the window knows no one it could show or answer
      continue;
    }
    ASSERT_TRUE(window);
    DestroyWindow(window);
  }
}

// The answer to a LAN request goes straight back to where the request came from: here the
// messenger test server's socket, which records what reaches it.
class MsgrEventsMulticast : public EventsFixture {
 protected:
  void SetUp() override {
    NetHelper::InitWs2();
    Netlib::TaskEngine::Instance().Start(2);
    EventsFixture::SetUp();
    net_ = core_->NewMsgrNet(false);
    Netlib::SocketAddress local(0x7F000001, 0);
    const SOCKET s = NetHelper::CreateUdpSocket(&local);
    ASSERT_NE(s, INVALID_SOCKET);
    net_->Attach(s);
    core_->SetMsgrNet(net_, server_.UdpAddress(), server_.Id());
  }
  void TearDown() override {
    net_->Close();
    core_->SetMsgrNet(nullptr, Netlib::SocketAddress(), 0);
    EventsFixture::TearDown();
    Netlib::TaskEngine::Instance().Stop();
    WSACleanup();
  }
  MSGR::MulticastT<MSGR::MsgrData> Request(int user, uint16_t flag, uint32_t hostAddress) {
    MSGR::MulticastT<MSGR::MsgrData> request;
    request.user = user;
    FillMsgrHeader(flag, user, 0, &request);
    const Netlib::SocketAddress from(hostAddress, server_.UdpAddress().HostPort());
    request.from_ip = from.NetAddress();
    request.from_port = from.NetPort();
    return request;
  }
  std::vector<TestServers::MessengerServer::Datagram> Answers() const {
    std::vector<TestServers::MessengerServer::Datagram> found;
    for (const auto& d : server_.Received()) {
      if (d.Header().type == 7005) found.push_back(d);
    }
    return found;
  }

  TestServers::MessengerServer server_;
  boost::shared_ptr<MSGR::MsgrNet> net_;
};

TEST_F(MsgrEventsMulticast, ALoopbackPeerIsAnsweredOnceWithTheOwnId) {
  auto request = Request(42, MSGR::kMsgrAnnounce, 0x7F000001);
  EXPECT_EQ(1, Deliver(request, Tessel::kLoggingIn));  // in every login state
  EXPECT_EQ(1, Deliver(request));
  ASSERT_TRUE(TestEnv::WaitFor([&] { return !Answers().empty(); }));
  auto plain = Request(43, MSGR::kMsgrPlain, 0x7F000001);
  Deliver(plain);
  auto self = Request(kSelf, MSGR::kMsgrAnnounce, 0x7F000001);
  Deliver(self);
  auto outside = Request(44, MSGR::kMsgrAnnounce, 0x08080808);
  Deliver(outside);
  // A last request that is answered shows the earlier ones have all been sent.
  auto last = Request(45, MSGR::kMsgrAnnounce, 0x7F000001);
  Deliver(last);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return Answers().size() >= 2; }));
  const auto answers = Answers();
  ASSERT_EQ(2u, answers.size());
  EXPECT_EQ(kSelf, Unpacked(answers[0].Header().sender));
  EXPECT_EQ(42, Unpacked(answers[0].Header().target));
  EXPECT_EQ(MSGR::kMsgrPlain, Unpacked(answers[0].Header().kind));
  EXPECT_EQ(45, Unpacked(answers[1].Header().target));
  const int loopback = static_cast<int>(Netlib::SocketAddress(0x7F000001, 0).NetAddress());
  EXPECT_EQ(loopback, Mgr().funcDB_GetNeighbor(42));
  EXPECT_EQ(loopback, Mgr().funcDB_GetNeighbor(43));
  EXPECT_EQ(0, Mgr().funcDB_GetNeighbor(44));
  EXPECT_EQ(0, Mgr().funcDB_GetNeighbor(kSelf));
}

}  // namespace
}  // namespace EventsTest
