// The core's timers on the manual clock: keep-alives and their time-outs, and the automatic away
// after idle time.
#include "OnlineFixture.h"
#include <set>

#include "Platform/user/User.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/meeting/AudioSender.h"
#include "Tessel/net/MsgrMessages.h"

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
  EXPECT_EQ(FromAnn(Keep::kType).at(0).Header().target, messenger_->Id());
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

TEST_F(CorePeriodic, LostKeepAlivesAreIgnoredWhileAudioIsSent) {
  MEET::AttachAudioSender();
  const bool kept = LoseKeeps(5);
  MEET::DetachAudioSender();
  ASSERT_TRUE(kept);
  EXPECT_EQ(core_->GetClientState(), Tessel::kOnline);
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

}  // namespace
}  // namespace CoreTest
