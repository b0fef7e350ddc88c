// The core's timers on the manual clock: keep-alives and their time-outs, and the automatic away
// after idle time.
#include "OnlineFixture.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <set>

#include "Platform/user/User.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/meeting/AudioImpl.h"
#include "Tessel/meeting/AudioSender.h"
#include "Tessel/net/msgr/MsgrMessages.h"
#include "Tessel/net/stun/StunClient.h"
#include "Tessel/net/stun/StunHeader.h"
#include "support/TestSupport.h"

namespace CoreTest {
namespace {

typedef MSGR::KeepT<MSGR::MsgrData> Keep;
typedef MSGR::Online2T<MSGR::MsgrData> Online2;

class CorePeriodic : public OnlineFixture {
 protected:
  void SetUp() override {
    OnlineFixture::SetUp();
    AddServerEntries();
    ASSERT_TRUE(LogIn());
    UseManualClock();
    Touch();
  }

  // The user moves the mouse over one of the client's windows.
  void Touch() {
    PostMessageW(frame_->m_hWnd, WM_MOUSEMOVE, 0, 0);
    Pump();
  }

  // Distinct keep-alives ann sent (re-sends of one datagram carry its sequence).
  size_t Keeps() const {
    std::set<uint32_t> sequences;
    for (const auto& d : FromAnn(Keep::kType)) sequences.insert(d.Header().sequence);
    return sequences.size();
  }

  // Lets `n` keep-alives go unanswered, one after the other.
  bool LoseKeeps(int n) {
    messenger_->SetDropAcks(true);
    const size_t target = Keeps() + n;
    // Each is re-sent twice 15 seconds apart and then given up; the next leaves at the next tick.
    return AdvanceUntil([&] { return Keeps() >= target + 1 || core_->GetClientState() != Tessel::kOnline; },
                        n * 75000 + 30000);
  }

  int LastStatusSent() const {
    const auto presence = FromAnn(Online2::kType);
    Online2 last;
    MSGR::LoadData(last, presence.back().bytes.data(), presence.back().bytes.size());
    return last.status;
  }
};

TEST_F(CorePeriodic, AnAcknowledgedKeepAliveKeepsTheOuterAddressAndTheNextFollows) {
  LoginTest::Config().SetString(L"config", L"outaddr", L"");
  ASSERT_TRUE(AdvanceUntil([&] { return Keeps() >= 2; }, 40000));
  EXPECT_EQ(Unpacked(FromAnn(Keep::kType).at(0).Header().target), messenger_->Id());
  Netlib::SocketAddress seen;
  ASSERT_TRUE(messenger_->Endpoint(annId_, seen));
  EXPECT_EQ(LoginTest::Config().GetString(L"config", L"outaddr"), Platform::Utf8ToWide(seen.ToString()));
}

TEST_F(CorePeriodic, ThreeLostKeepAlivesAreToleratedAndTheFourthEndsTheLogin) {
  ASSERT_TRUE(LoseKeeps(3));
  EXPECT_EQ(core_->GetClientState(), Tessel::kOnline);
  // An acknowledged keep-alive starts the count again.
  messenger_->SetDropAcks(false);
  const size_t acked = Keeps();
  ASSERT_TRUE(AdvanceUntil([&] { return Keeps() > acked + 1; }, 75000));
  ASSERT_TRUE(LoseKeeps(3));
  EXPECT_EQ(core_->GetClientState(), Tessel::kOnline);
  ASSERT_TRUE(AdvanceUntil([&] { return core_->GetClientState() == Tessel::kOffline; }, 90000));
  ASSERT_TRUE(PumpUntil([&] { return WentOfflineWith(3); }));
}

class SilentSender : public CAudioSender {
 public:
  void OnAudioFrame(const unsigned char*, unsigned) override {}
};

// The keep-alive rule that depends on the process-wide audio sender.
class AudioImplKeepAlive : public CorePeriodic {};

TEST_F(AudioImplKeepAlive, LostKeepAlivesAreIgnoredOnlyWhileASenderIsSet) {
  SilentSender sender;
  CAudioImpl::SetAudioSender(&sender);
  const bool kept = LoseKeeps(5);
  CAudioImpl::SetAudioSender(nullptr);
  ASSERT_TRUE(kept);
  EXPECT_EQ(core_->GetClientState(), Tessel::kOnline);
  // The keep-alives still go unanswered: without the sender the fourth time-out ends the login.
  ASSERT_TRUE(AdvanceUntil([&] { return core_->GetClientState() == Tessel::kOffline; }, 5 * 75000));
  ASSERT_TRUE(PumpUntil([&] { return WentOfflineWith(3); }));
}

TEST_F(CorePeriodic, AnIdleUserBecomesAwayAndBackOnInput) {
  ASSERT_TRUE(AdvanceUntil([&] { return core_->GetMyStatus() == 2; }, 12 * 60000));
  ASSERT_TRUE(PumpUntil([&] { return LastStatusSent() == 2; }));
  Touch();
  ASSERT_TRUE(AdvanceUntil([&] { return core_->GetMyStatus() == 0; }, 2 * 60000));
  ASSERT_TRUE(PumpUntil([&] { return LastStatusSent() == 0; }));
}

TEST_F(CorePeriodic, AStatusChosenByTheUserIsNeverChangedByIdleTime) {
  for (int chosen : {1, 2}) {
    core_->ChangeMyInfo(nullptr, nullptr, nullptr, chosen, -1);
    AdvanceUntil([] { return false; }, 11 * 60000);
    EXPECT_EQ(core_->GetMyStatus(), chosen);
    Touch();
    AdvanceUntil([] { return false; }, 2 * 60000);
    EXPECT_EQ(core_->GetMyStatus(), chosen) << "input does not undo a chosen status";
  }
}

// A call session and the messenger share the task engine, whose task ids are the sequences of
// both protocols' reliable datagrams.
class StunAcks : public CorePeriodic {
 protected:
  // Closing waits for the call's send tasks, which end on the clock.
  void TearDown() override {
    WhileClockMoves([&] { call_.reset(); });
    if (stranger_ >= 0) ::close(stranger_);
    CorePeriodic::TearDown();
  }
  bool Heard(int sequence) {
    std::lock_guard<std::mutex> hold(lock_);
    return std::find(results_.begin(), results_.end(), std::make_pair(sequence, 0)) != results_.end();
  }
  // A plain UDP socket on loopback, standing for the call's server and for a stranger alike.
  Netlib::SocketAddress OpenStranger() {
    stranger_ = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(0x7F000001);
    EXPECT_EQ(::bind(stranger_, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    const timeval wait{20, 0};  // a receive that would hang fails the test instead
    ::setsockopt(stranger_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    socklen_t length = sizeof at;
    ::getsockname(stranger_, reinterpret_cast<sockaddr*>(&at), &length);
    return Netlib::SocketAddress(0x7F000001, ntohs(at.sin_port));
  }
  void SendAck(const Netlib::SocketAddress& to, uint32_t sequence) {
    STUN::StunHeader h;
    h.magic = STUN::kStunMagic;
    h.length = 26;
    h.mode = STUN::kModeAck;
    h.sequence = sequence;
    h.sender = 2002;
    h.receiver = static_cast<uint32_t>(annId_);
    h.type = 7806;
    h.session = 77;
    uint8_t wire[26];
    h.Write(wire);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(0x7F000001);
    at.sin_port = to.NetPort();
    ::sendto(stranger_, wire, sizeof wire, 0, reinterpret_cast<sockaddr*>(&at), sizeof at);
  }
  size_t Transmissions(uint32_t sequence) const {
    const auto keeps = FromAnn(Keep::kType);
    return static_cast<size_t>(std::count_if(keeps.begin(), keeps.end(),
                                             [&](const auto& d) { return d.Header().sequence == sequence; }));
  }

  int stranger_ = -1;
  std::mutex lock_;
  std::vector<std::pair<int, int>> results_;
  std::unique_ptr<STUN::StunClient> call_;
};

TEST_F(StunAcks, AForgedAcknowledgementLeavesTheKeepAliveToItsServer) {
  // A keep-alive that leaves once the server has stopped acknowledging.
  messenger_->SetDropAcks(true);
  const size_t before = Keeps();
  ASSERT_TRUE(AdvanceUntil([&] { return Keeps() > before; }, 40000));
  const uint32_t keep = FromAnn(Keep::kType).back().Header().sequence;

  const Netlib::SocketAddress server = OpenStranger();
  call_ = std::make_unique<STUN::StunClient>(annId_, 2002, 1, STUN::StateCallback(),
                                             [this](int sequence, int error) {
                                               std::lock_guard<std::mutex> hold(lock_);
                                               results_.emplace_back(sequence, error);
                                             },
                                             STUN::DataCallback());
  Netlib::SocketAddress local(0x7F000001, 0);
  ASSERT_TRUE(call_->JoinSession(&local, server, 77, 0));
  uint8_t join[512];
  ASSERT_GE(::recv(stranger_, join, sizeof join, 0), 26);
  const uint32_t joinSequence = STUN::StunHeader::Read(join).sequence;

  // Someone who knows the session and the keep-alive's sequence, then the call's server.
  SendAck(local, keep);
  SendAck(local, joinSequence);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return Heard(static_cast<int>(joinSequence)); }));
  EXPECT_FALSE(Heard(static_cast<int>(keep)));

  // The keep-alive is still re-sent, the server acknowledges it, and the next one follows. (The
  // engine counts its re-send delay in ticks, which a loaded machine may take more clock time for.)
  messenger_->SetDropAcks(false);
  const auto acknowledged = [&] {
    for (const auto& d : messenger_->Sent())
      if (d.Header().kind == MSGR::kMsgrAck && d.Header().sequence == keep) return true;
    return false;
  };
  EXPECT_TRUE(
      AdvanceUntil([&] { return Transmissions(keep) >= 2 && acknowledged() && Keeps() > before + 1; }, 300000))
      << "transmissions of the keep-alive: " << Transmissions(keep) << ", keep-alives: " << Keeps();
  EXPECT_EQ(core_->GetClientState(), Tessel::kOnline);
}

}  // namespace
}  // namespace CoreTest
