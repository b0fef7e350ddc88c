#include <boost/make_shared.hpp>

#include "CoreFixture.h"
#include "Platform/user/User.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/ui/main/LoginView.h"

namespace CoreTest {
namespace {

typedef UI::ClientStateChangedT<UI::UiData> StateChanged;

class CoreExit : public CoreFixture {};

TEST_F(CoreExit, EndingWhileLoggingInCancelsTheLoginAndEndsTheClientWhenTheLoginStops) {
  core_->SetClientState(Tessel::kLoggingIn);
  SendMessageW(window_, Tessel::kMsgExit, Tessel::kExitEnd, 0);
  EXPECT_TRUE(core_->IsLoginCanceled());
  EXPECT_EQ(core_->GetClientState(), Tessel::kLoggingIn);
  EXPECT_TRUE(IsWindow(window_));

  // The login checks the flag when the modules' reload completes.
  auto done = boost::make_shared<UI::ReloadCompleteT<UI::UiData>>();
  done->ok = true;
  ASSERT_TRUE(core_->PostDataToSelf(done));
  ASSERT_TRUE(PumpUntil([&] { return !IsWindow(window_); }));
  EXPECT_EQ(core_->GetClientState(), Tessel::kOffline);
  EXPECT_TRUE(QuitPosted());
  EXPECT_EQ(NewerManager().shutdowns, 1);
}

TEST_F(CoreExit, AnOfflineClientEndsAtOnceWhateverTheCode) {
  for (WPARAM code : {WPARAM(0), WPARAM(Tessel::kExitEnd)}) {
    SendMessageW(window_, Tessel::kMsgExit, code, 0);
    EXPECT_FALSE(IsWindow(window_)) << code;
    Pump();
    EXPECT_TRUE(QuitPosted());
    EXPECT_EQ(core_->PostDataToSelf(boost::make_shared<StateChanged>()), 0);
    window_ = core_->Create();
    ASSERT_TRUE(window_);
  }
}

TEST_F(CoreExit, AnOnlineClientLogsOffAndAfterwardsEndsOnlyForCode1001) {
  struct Case {
    WPARAM code;
    bool ends;
  };
  for (const Case& c : {Case{0, false}, Case{Tessel::kExitLogoff, false}, Case{Tessel::kExitEnd, true}}) {
    RecordingFrame frame;
    core_->SetClientState(Tessel::kOnline);
    SendMessageW(window_, Tessel::kMsgExit, c.code, 0);
    EXPECT_EQ(core_->GetClientState(), Tessel::kLoggingOff) << c.code;
    EXPECT_TRUE(IsWindow(window_));

    // The messenger server confirms: the client goes offline.
    core_->TermClient(5);
    if (c.ends) {
      ASSERT_TRUE(PumpUntil([&] { return !IsWindow(window_); })) << c.code;
    } else {
      ASSERT_TRUE(PumpUntil([&] { return core_->QueryFrame(CLoginView::kFrameKind, 0, 0, nullptr) != nullptr; }));
      EXPECT_TRUE(IsWindow(window_)) << c.code;
      EXPECT_EQ(frame.Of(StateChanged::kType).back().reason, 5);
    }
  }
}

}  // namespace
}  // namespace CoreTest
