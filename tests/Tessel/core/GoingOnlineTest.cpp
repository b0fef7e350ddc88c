// Going online after the login and back offline, on a core against the directory and messenger
// test servers.
#include <boost/make_shared.hpp>

#include "OnlineFixture.h"
#include "Tessel/core/Tools.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/net/msgr/MsgrMessages.h"
#include "Tessel/net/root/RootMessages.h"
#include "support/TestSupport.h"

namespace CoreTest {
namespace {

typedef MSGR::Online2T<MSGR::MsgrData> Online2;
typedef MSGR::OfflineT<MSGR::MsgrData> Offline;

// The companion program's window, told each time the client goes offline.
class CompanionWindow : public ATL::CWindowImpl<CompanionWindow, ATL::CWindow, ATL::CWinTraits<0x06CF0000, 0>> {
 public:
  DECLARE_WND_CLASS_EX(L"__Meridel__", 0, COLOR_WINDOW + 1)
  CompanionWindow() {
    Create(nullptr, RECT{0, 0, 1, 1});
    SetWindowTextW(m_hWnd, L"__Meridel__");
  }
  ~CompanionWindow() override {
    if (IsWindow()) DestroyWindow();
  }
  BOOL ProcessWindowMessage(HWND, UINT message, WPARAM, LPARAM, LRESULT& result, DWORD) override {
    if (message != 1226) return FALSE;
    ++told;
    result = 0;
    return TRUE;
  }
  int told = 0;
};

class GoingOnline : public OnlineFixture {};

TEST_F(GoingOnline, AnAcknowledgedPresenceTakesTheClientOnline) {
  AddServerEntries();
  // The login window consumes person-info events while it is open; here only the recorder listens.
  core_->CloseFrame(core_->QueryFrame(3008, 0, 0, nullptr));
  Pump();
  ASSERT_TRUE(LogIn());
  EXPECT_EQ(States(), (std::vector<int>{Tessel::kLoggingIn, Tessel::kOnline}));
  // The presence went to the messenger server, addressed to its id.
  const auto presence = FromAnn(Online2::kType);
  ASSERT_FALSE(presence.empty());
  Online2 sent;
  ASSERT_TRUE(MSGR::LoadData(sent, presence[0].bytes.data(), presence[0].bytes.size()));
  EXPECT_EQ(Unpacked(MSGR::HeaderOf(sent).target), messenger_->Id());
  EXPECT_EQ(sent.user, annId_);
  EXPECT_EQ(sent.account, L"ann");
  EXPECT_EQ(sent.fullname, L"Ann Example");
  EXPECT_EQ(sent.status, 0);
  EXPECT_EQ(sent.msgrsvr_id, messenger_->Id());
  EXPECT_EQ(sent.entry_addr, Platform::Utf8ToWide(messenger_->UdpAddress().ToString()));
  // The own outer address is the one the server saw.
  Netlib::SocketAddress seen;
  ASSERT_TRUE(messenger_->Endpoint(annId_, seen));
  EXPECT_EQ(core_->GetOuterAddress(), seen);
  EXPECT_EQ(LoginTest::Config().GetString(L"config", L"outaddr"), Platform::Utf8ToWide(seen.ToString()));
  EXPECT_TRUE(core_->QueryFrame(1001, 0, 0, nullptr));
  EXPECT_EQ(frame_->Of(UI::PersonInfoChangedT<UI::UiData>::kType).size(), 1u);
  EXPECT_EQ(directory_.Requests(ROOT::GetSvrEntrysT<ROOT::RootData>::kType), 1);
}

TEST_F(GoingOnline, ThePresenceCarriesTheClientIdOfTheConfiguredClientType) {
  LoginTest::Config().SetString(L"version", L"inner", L"7");
  AddServerEntries();
  ASSERT_TRUE(LogIn());
  const std::wstring id = core_->GetClientId();
  EXPECT_EQ(id, CTools::MakeClientId(7));
  ASSERT_EQ(id.size(), 16u);
  EXPECT_EQ(id.substr(0, 2), L"01");
  EXPECT_EQ(id.substr(6, 2), L"07");
  // The login presence and every later announcement carry it as their device text.
  core_->ChangeMyInfo(nullptr, nullptr, nullptr, -1, 0);
  ASSERT_TRUE(PumpUntil([&] { return FromAnn(Online2::kType).size() >= 2; }));
  for (const auto& datagram : FromAnn(Online2::kType)) {
    Online2 sent;
    ASSERT_TRUE(MSGR::LoadData(sent, datagram.bytes.data(), datagram.bytes.size()));
    EXPECT_EQ(sent.device, id);
  }
}

TEST_F(GoingOnline, WithPort7780TakenTheClientRunsOnAnotherPortWithoutTheLanGroup) {
  AddServerEntries();
  ASSERT_TRUE(LogIn());
  EXPECT_NE(core_->GetLocalAddress().HostPort(), 7780);
  EXPECT_NE(core_->GetLocalAddress().HostPort(), 0);
  EXPECT_FALSE(core_->IsMulticastJoined());
  EXPECT_EQ(log_.Find(L"Tessel::InitClient()", L" bind default port failed!").size(), 1u);
  EXPECT_EQ(log_.Find(L"Tessel::InitClient()", L"InnerAddr=0.0.0.0:" + std::to_wstring(core_->GetLocalAddress().HostPort())).size(), 1u);
}

TEST_F(GoingOnline, TheMessengerServerIsTheEntryWithTheLowestServerId) {
  messenger_ = std::make_unique<TestServers::MessengerServer>("127.0.0.1", 0, 0, 3);
  directory_.AddEntry(L"MSGR", L"127.0.0.1:9", 7);  // nobody answers there
  directory_.AddEntry(L"MSGR", Platform::Utf8ToWide(messenger_->UdpAddress().ToString()), 3);
  ASSERT_TRUE(LogIn());
  const auto presence = FromAnn(Online2::kType);
  ASSERT_FALSE(presence.empty());
  EXPECT_EQ(Unpacked(presence[0].Header().target), 3);
}

TEST_F(GoingOnline, WithoutAMessengerServerEntryTheLoginEndsWithReason2) {
  ASSERT_TRUE(LogIn(Tessel::kOffline));
  EXPECT_EQ(LastOfflineReason(), 2);
  EXPECT_EQ(log_.Find(L"Tessel::InitClient()", L"Entrys size = 0 !!").size(), 1u);
  EXPECT_TRUE(messenger_->Received().empty());
}

TEST_F(GoingOnline, AnUnansweredPresenceEndsTheLoginWithReason2) {
  AddServerEntries();
  messenger_->SetDropAcks(true);
  ASSERT_TRUE(LogIn(Tessel::kLoggingIn));
  ASSERT_TRUE(PumpUntil([&] { return !FromAnn(Online2::kType).empty(); }));
  UseManualClock();
  ASSERT_TRUE(AdvanceUntil([&] { return core_->GetClientState() == Tessel::kOffline; }, 300000));
  ASSERT_TRUE(PumpUntil([&] { return LastOfflineReason() == 2; }));
  EXPECT_EQ(FromAnn(Online2::kType).size(), 3u);  // three transmissions
  EXPECT_EQ(frame_->Of(UI::LoginFailedT<UI::UiData>::kType).size(), 1u);
}

TEST_F(GoingOnline, AModuleWhoseReloadThrowsEndsTheLoginWithReason5) {
  AddServerEntries();
  NewerManager().reloadThrows = true;
  ASSERT_TRUE(LogIn(Tessel::kOffline));
  EXPECT_EQ(LastOfflineReason(), 5);
  EXPECT_TRUE(messenger_->Received().empty());
}

TEST_F(GoingOnline, ALoginCancelledDuringTheReloadEndsWithReason5) {
  AddServerEntries();
  OlderManager().reloadResult = true;
  ASSERT_TRUE(core_->Login(LoginCredential{L"ann", L"pw-ann"}, L""));
  core_->CancelLogin();
  ASSERT_TRUE(PumpUntil([&] { return WentOfflineWith(5); }));
  EXPECT_TRUE(messenger_->Received().empty());
}

TEST_F(GoingOnline, LoggingOffIsAcknowledgedThenTheLoginWindowOpens) {
  AddServerEntries();
  ASSERT_TRUE(LogIn());
  CompanionWindow companion;
  core_->CloseFrame(core_->QueryFrame(3008, 0, 0, nullptr));
  Pump();
  core_->Logoff(false);
  EXPECT_EQ(core_->GetClientState(), Tessel::kLoggingOff);
  ASSERT_TRUE(PumpUntil([&] { return WentOfflineWith(5); }));
  EXPECT_EQ(States(), (std::vector<int>{Tessel::kLoggingIn, Tessel::kOnline, Tessel::kLoggingOff, Tessel::kOffline}));
  const auto notices = FromAnn(Offline::kType);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(Unpacked(notices[0].Header().target), messenger_->Id());
  EXPECT_TRUE(core_->QueryFrame(3008, 0, 0, nullptr));
  EXPECT_FALSE(core_->QueryFrame(1001, 0, 0, nullptr));
  EXPECT_EQ(companion.told, 1);
}

TEST_F(GoingOnline, AnUnansweredLogoffEndsTheLoginAfterItsTimeOut) {
  AddServerEntries();
  ASSERT_TRUE(LogIn());
  messenger_->SetDropAcks(true);
  UseManualClock();
  core_->Logoff(false);
  ASSERT_TRUE(AdvanceUntil([&] { return core_->GetClientState() == Tessel::kOffline; }, 300000));
  ASSERT_TRUE(PumpUntil([&] { return LastOfflineReason() == 5; }));
  EXPECT_EQ(log_.Find(L"Tessel::OnUiData_MsgrTimeout()", L"Logoff Timeout(").size(), 1u);
}

TEST_F(GoingOnline, OnlyTheServerCanSayTheAccountLoggedInElsewhere) {
  AddServerEntries();
  ASSERT_TRUE(LogIn());
  Netlib::SocketAddress ann;
  ASSERT_TRUE(messenger_->Endpoint(annId_, ann));
  Offline forged;
  forged.user = annId_;
  messenger_->SendRawFromOther(ann, Datagram(forged, 0, 900001));
  // Another user's Offline is a contact's, not the core's; arriving after the forged one, it
  // tells that one was handled: dropped, reaching nobody.
  Offline other;
  other.user = bobId_;
  messenger_->Inject(annId_, other);
  ASSERT_TRUE(PumpUntil([&] { return frame_->Of(Offline::kType).size() == 1; }));
  Pump();
  EXPECT_EQ(frame_->Of(Offline::kType).size(), 1u);
  EXPECT_EQ(core_->GetClientState(), Tessel::kOnline);
  Offline real;
  real.user = annId_;
  messenger_->Inject(annId_, real);
  ASSERT_TRUE(PumpUntil([&] { return WentOfflineWith(5); }));
  EXPECT_EQ(frame_->Of(Offline::kType).size(), 1u);  // the core claimed the real one
}

// Over the relay: the relay entries come from an earlier login of the user.
class GoingOnlineRelay : public OnlineFixture {
 protected:
  GoingOnlineRelay() { transportKind_ = 1; }

  // Replaces what ann's database holds by the relay entry, or by nothing.
  void StoreEntries(bool withRelay) {
    LocalDB::Instance().Startup(annId_);
    ROOT::GetSvrEntrysT<ROOT::RootData> reply;
    ROOT::SvrEntryT<SmartData::IData> relay;
    relay.entry_type = L"TRAN";
    relay.entry_addr = Platform::Utf8ToWide(messenger_->RelayAddress().ToString());
    relay.server_id = 2;
    if (withRelay) reply.entries.push_back(relay);
    CommonMgr::Instance()->OnRootData_GetSvrEntrys(reply);
    LocalDB::Instance().Shutdown();
  }
};

TEST_F(GoingOnlineRelay, WithoutAStoredRelayTheLoginEndsWithReason5) {
  AddServerEntries();
  StoreEntries(false);
  ASSERT_TRUE(LogIn(Tessel::kOffline));
  EXPECT_EQ(LastOfflineReason(), 5);
  EXPECT_EQ(log_.Find(L"Tessel::InitClient()", L"Trans size 0!!!!").size(), 1u);
  EXPECT_EQ(directory_.Requests(ROOT::GetSvrEntrysT<ROOT::RootData>::kType), 0);  // no reload
}

TEST_F(GoingOnlineRelay, WithAStoredRelayTheClientGoesOnlineThroughIt) {
  AddServerEntries();
  StoreEntries(true);
  ASSERT_TRUE(LogIn());
  const auto presence = FromAnn(Online2::kType);
  ASSERT_FALSE(presence.empty());
  EXPECT_TRUE(presence[0].relayed);
}

}  // namespace
}  // namespace CoreTest

namespace CoreTest {
namespace {

// Port 7780 free: the client joins the LAN group and announces itself there. Only inside the tests'
// private network namespace, where the announcement cannot leave the machine.
class GoingOnlineLan : public OnlineFixture {
 protected:
  GoingOnlineLan() { lanPortFree_ = true; }
  void SetUp() override {
    if (!InPrivateNet()) GTEST_SKIP() << "sends to the LAN multicast group: only inside the private network namespace";
    OnlineFixture::SetUp();
  }
};

TEST_F(GoingOnlineLan, OnPort7780TheClientJoinsTheGroupAndStillLogsOffInOrder) {
  AddServerEntries();
  ASSERT_TRUE(LogIn());
  EXPECT_EQ(core_->GetLocalAddress().HostPort(), 7780);
  EXPECT_TRUE(core_->IsMulticastJoined());
  core_->Logoff(false);
  ASSERT_TRUE(PumpUntil([&] { return WentOfflineWith(5); }));
  EXPECT_FALSE(core_->IsMulticastJoined());
}

}  // namespace
}  // namespace CoreTest
