#include <boost/make_shared.hpp>

#include "CoreFixture.h"
#include "Platform/user/User.h"
#include "Tessel/core/events/UiEvents.h"

namespace CoreTest {
namespace {

// A messenger record that the messenger manager does not take, so the test modules get it too.
const UINT kUnclaimedRecord = 7010;

class CoreDispatch : public CoreFixture {};

TEST_F(CoreDispatch, ARecordNoFrameHandlesReachesTheModulesOnlyWhileTheClientIsNotOffline) {
  struct Case {
    int state;
    bool modulesOffered;
  };
  for (const Case& c : {Case{Tessel::kOffline, false}, Case{Tessel::kLoggingIn, true}, Case{Tessel::kOnline, true}}) {
    RecordingFrame frame;
    NewerManager().Reset();
    OlderManager().Reset();
    core_->SetClientState(c.state);
    ASSERT_TRUE(core_->PostDataToSelf(boost::make_shared<TestRecord>(kUnclaimedRecord)));
    ASSERT_TRUE(PumpUntil([&] { return frame.Of(kUnclaimedRecord).size() == 1; })) << "state " << c.state;
    Pump();
    EXPECT_EQ(NewerManager().Count(kUnclaimedRecord), c.modulesOffered ? 1u : 0u) << "state " << c.state;
    EXPECT_EQ(OlderManager().Count(kUnclaimedRecord), NewerManager().Count(kUnclaimedRecord));
  }
}

TEST_F(CoreDispatch, FramesAreOfferedInHandleOrderUntilOneClaimsAndTheModulesThenSeeNothing) {
  core_->SetClientState(Tessel::kOnline);
  RecordingFrame first, second, third;
  second.claims.insert(kUnclaimedRecord);
  TestRecord record(kUnclaimedRecord);
  int answer = -1;
  core_->PerformData(window_, &record, &answer);
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(first.Of(kUnclaimedRecord).size(), 1u);
  EXPECT_EQ(second.Of(kUnclaimedRecord).size(), 1u);
  EXPECT_TRUE(third.Of(kUnclaimedRecord).empty());
  EXPECT_EQ(NewerManager().Count(kUnclaimedRecord), 0u);
}

TEST_F(CoreDispatch, AModuleThatClaimsHidesTheEventFromTheModulesAfterIt) {
  core_->SetClientState(Tessel::kOnline);
  NewerManager().claims.insert(kUnclaimedRecord);
  TestRecord record(kUnclaimedRecord);
  int answer = 0;
  core_->PerformData(window_, &record, &answer);
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(NewerManager().Count(kUnclaimedRecord), 1u);
  EXPECT_EQ(OlderManager().Count(kUnclaimedRecord), 0u);
}

TEST_F(CoreDispatch, AFrameDestroyedDuringABroadcastIsSkipped) {
  RecordingFrame first, second, third;
  first.onEvent = [&](UINT) { second.DestroyWindow(); };
  TestRecord record(kUnclaimedRecord);
  int answer = 0;
  core_->PerformData(window_, &record, &answer);
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(first.Of(kUnclaimedRecord).size(), 1u);
  EXPECT_TRUE(second.Of(kUnclaimedRecord).empty());
  EXPECT_EQ(third.Of(kUnclaimedRecord).size(), 1u);
}

// Meeting and directory records above the messenger range, and plain window messages, are the
// modules' alone.
TEST_F(CoreDispatch, MessagesOutsideTheEventRangesGoStraightToTheModules) {
  core_->SetClientState(Tessel::kOnline);
  RecordingFrame frame;
  for (UINT type : {7303u, 7410u, 8727u}) {
    TestRecord record(static_cast<int>(type));
    core_->PerformDataToSelf(&record);
    EXPECT_TRUE(frame.Of(type).empty()) << type;
    EXPECT_EQ(NewerManager().Count(type), 1u) << type;
  }
}

TEST_F(CoreDispatch, TheSuspendNoticeTakesAnOnlineClientOfflineAndCancelsALogin) {
  RecordingFrame frame;
  core_->SetClientState(Tessel::kOnline);
  SendMessageW(window_, WM_POWERBROADCAST, PBT_APMRESUMESUSPEND, 0);
  EXPECT_EQ(core_->GetClientState(), Tessel::kOnline);
  EXPECT_EQ(NewerManager().Count(WM_POWERBROADCAST), 1u);  // the modules hear of it too

  SendMessageW(window_, WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
  EXPECT_EQ(core_->GetClientState(), Tessel::kOffline);
  ASSERT_TRUE(PumpUntil([&] { return !frame.Of(UI::ClientStateChangedT<UI::UiData>::kType).empty(); }));
  EXPECT_EQ(frame.Of(UI::ClientStateChangedT<UI::UiData>::kType)[0].reason, 4);
  EXPECT_EQ(NewerManager().shutdowns, 1);

  core_->SetClientState(Tessel::kLoggingIn);
  SendMessageW(window_, WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
  EXPECT_TRUE(core_->IsLoginCanceled());
  EXPECT_EQ(core_->GetClientState(), Tessel::kLoggingIn);
}

}  // namespace
}  // namespace CoreTest
