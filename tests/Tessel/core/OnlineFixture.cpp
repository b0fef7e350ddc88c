#include "OnlineFixture.h"

#include <net/if.h>

#include <cstdio>
#include <cstdlib>

#include "Common/MD5.h"
#include "Platform/winsock/Winsock.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/net/msgr/MsgrHeader.h"
#include "Tessel/net/engine/NetHelper.h"
#include "Tessel/net/engine/TaskEngine.h"

namespace CoreTest {

bool OnlineFixture::InPrivateNet() {
  if (std::getenv("TESSEL_NO_PRIVATE_NET")) return false;
  struct if_nameindex* names = if_nameindex();
  if (!names) return false;
  bool onlyLoopback = names[0].if_name && std::string(names[0].if_name) == "lo" && !names[1].if_name;
  if_freenameindex(names);
  return onlyLoopback;
}

void OnlineFixture::SetUp() {
  NetHelper::InitWs2();
  Netlib::TaskEngine::Instance().Start(kEngineWorkers);
  messenger_ = std::make_unique<TestServers::MessengerServer>();
  ASSERT_TRUE(directory_.Start());
  ROOT::GetUser3T<SmartData::IData> ann;
  ann.fullname = L"Ann Example";
  ann.personmsg = L"at work";
  annId_ = directory_.AddUser(L"ann", MD5HexString(L"pw-ann"), ann);
  ROOT::GetUser3T<SmartData::IData> bob;
  bob.fullname = L"Bob Example";
  bobId_ = directory_.AddUser(L"bob", MD5HexString(L"pw-bob"), bob);
  LoginTest::SetRoots({directory_.Address()});
  CConfigMgr& config = LoginTest::Config();
  config.SetString(L"url", L"dadu_api", L"");
  config.SetString(L"config", L"msgrnet", std::to_wstring(transportKind_).c_str());
  config.SetString(L"config", L"change2leave", L"true");
  config.SetString(L"config", L"ideltime", L"10");
  config.SetString(L"config", L"outaddr", L"");
  if (!lanPortFree_) {
    Netlib::SocketAddress lan(0, 7780);
    portHolder_ = NetHelper::CreateUdpSocket(&lan);  // may fail: then someone else holds it
  }
  CoreFixture::SetUp();
  frame_ = std::make_unique<RecordingFrame>();
}

void OnlineFixture::TearDown() {
  if (HasFailure()) {
    // What the core logged tells where the login stopped.
    for (const auto& r : log_.Records()) {
      std::fprintf(stderr, "log %d %ls %ls\n", r.level, r.function.c_str(), r.text.c_str());
    }
  }
  WhileClockMoves([&] {
    if (core_->GetClientState() != Tessel::kOffline) core_->Logoff(true);
    // An open of the database still running ends with the core's window there to hear of it.
    PumpUntil([&] { return !core_->IsDatabaseOpening(); });
  });
  frame_.reset();
  CoreFixture::TearDown();
  messenger_.reset();
  directory_.Stop();
  WhileClockMoves([] { Netlib::TaskEngine::Instance().Stop(); });
  Platform::SetClock(nullptr);
  if (portHolder_ != INVALID_SOCKET) NetHelper::CloseSocket(portHolder_, false);
}

void OnlineFixture::UseManualClock() {
  clock_ = std::make_unique<Platform::ManualClock>(Platform::GetClock().NowMs());
  Platform::SetClock(clock_.get());
}

void OnlineFixture::AddServerEntries() {
  directory_.AddEntry(L"MSGR", Platform::Utf8ToWide(messenger_->UdpAddress().ToString()), messenger_->Id());
  directory_.AddEntry(L"TRAN", Platform::Utf8ToWide(messenger_->RelayAddress().ToString()), 2);
}

bool OnlineFixture::LogIn(int until) {
  if (!core_->Login(LoginCredential{L"ann", L"pw-ann"}, L"")) return false;
  return PumpUntil([&] { return core_->GetClientState() == until && !States().empty() && States().back() == until; });
}

std::vector<int> OnlineFixture::States() const {
  std::vector<int> states;
  for (const Delivery& d : frame_->Of(UI::ClientStateChangedT<UI::UiData>::kType)) states.push_back(d.value);
  return states;
}

int OnlineFixture::LastOfflineReason() const {
  int reason = -1;
  for (const Delivery& d : frame_->Of(UI::ClientStateChangedT<UI::UiData>::kType)) {
    if (d.value == Tessel::kOffline) reason = d.reason;
  }
  return reason;
}

bool OnlineFixture::WentOfflineWith(int reason) const {
  return core_->GetClientState() == Tessel::kOffline && LastOfflineReason() == reason;
}

// Closing the transport waits for the engine's timer to let go of its re-sends, and polls with
// Sleep, both on this clock.
void OnlineFixture::WhileClockMoves(const std::function<void()>& f) { CoreTest::WhileClockMoves(clock_.get(), f); }

bool OnlineFixture::AdvanceUntil(const std::function<bool()>& pred, uint64_t maxMs) {
  const uint64_t end = clock_->NowMs() + maxMs;
  bool held = false;
  WhileClockMoves([&] {
    TestEnv::WaitFor([&] {
      Pump();
      return pred() || clock_->NowMs() >= end;
    }, 120000);
    held = pred();
  });
  return held;
}

std::vector<uint8_t> OnlineFixture::Datagram(MSGR::MsgrData& record, int sender, uint32_t sequence) const {
  FillMsgrHeader(MSGR::kMsgrAcked, sender, annId_, &record);
  MSGR::MsgrHeader header = MSGR::HeaderOf(record);
  header.sequence = sequence;
  MSGR::WriteMsgrHeader(header, record.header);
  std::vector<uint8_t> bytes(MSGR::MsgrData::kHeaderSize + record.GetSize());
  MSGR::SaveData(record, bytes.data(), bytes.size());
  return bytes;
}

std::vector<TestServers::MessengerServer::Datagram> OnlineFixture::FromAnn(int type) const {
  std::vector<TestServers::MessengerServer::Datagram> found;
  for (const auto& d : messenger_->Received()) {
    const MSGR::MsgrHeader h = d.Header();
    if (h.sender == annId_ && h.type == type && h.kind != MSGR::kMsgrAck) found.push_back(d);
  }
  return found;
}

}  // namespace CoreTest
