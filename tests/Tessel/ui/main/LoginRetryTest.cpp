// The automatic retries of the login window on the manual clock: after a user's login that fails
// with a lost connection, and from the start-up login. The view's hand-over is counted instead of
// reaching the core, so the test tells the window each result as the core would.
#include <vector>

#include "LoginWindowFixture.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/core/RememberedLogin.h"
#include "Tessel/ui/main/LoginView.h"
#include "support/SecretService.h"

namespace LoginWindowTest {
namespace {

class CountingLoginView : public CLoginView {
 public:
  static CountingLoginView* last;
  BOOL Init(int, int, const wchar_t*) {
    last = this;
    return TRUE;
  }
  std::vector<LoginForm> handed;

 protected:
  LoginSubmission Submit(const LoginForm& form) override {
    handed.push_back(form);
    LoginSubmission started;
    started.result = 1;
    return started;
  }
};
CountingLoginView* CountingLoginView::last = nullptr;

typedef htmlayout::CHTMLFrameT<CountingLoginView, CLoginFramePolicy> CountingLoginFrame;

class LoginRetry : public Fixture {
 protected:
  void SetUp() override {
    // The remembered password the retries send lives in the secret store.
    std::string why;
    if (!TestEnv::UseSecretService(&why)) GTEST_SKIP() << "no secret service: " << why;
    Fixture::SetUp();
    if (HasFatalFailure()) return;
    CConfigMgr& config = LoginTest::Config();
    config.SetString(L"config", L"defaultuser", L"ann");
    RememberedLogin::Store(L"ann", L"pw-ann");
    config.SetString(L"config", L"autopwd", L"true");
    core_->CloseFrame(Frame());
    CoreTest::Pump();
    ASSERT_FALSE(Frame());
    UseManualClock();
    ASSERT_TRUE(CountingLoginFrame::OpenFrame(nullptr, 0, 0, nullptr, SW_SHOW));
    view_ = CountingLoginView::last;
  }
  void Announce(int state, int code) {
    UI::ClientStateChangedT<UI::UiData> changed;
    changed.state = state;
    changed.code = code;
    int answer = 0;
    core_->PerformData(Frame(), &changed, &answer);
    CoreTest::Pump();
  }
  // The seconds of clock time until the window hands a login over again; 0 when it did not within
  // two minutes.
  int SecondsToNextLogin() {
    const size_t before = view_->handed.size();
    for (int s = 1; s <= 120; ++s) {
      clock_->Advance(1000);
      CoreTest::Pump();
      if (view_->handed.size() > before) return s;
    }
    return 0;
  }
  // The login failed with `code`, as the core announces it.
  void Failed(int code) {
    Announce(Tessel::kLoggingIn, 0);
    Announce(Tessel::kOffline, code);
  }

  CountingLoginView* view_ = nullptr;
};

TEST_F(LoginRetry, AUsersFailingLoginIsRetriedAfterGrowingDelaysFiveTimes) {
  for (const int code : {3, 4}) {
    SCOPED_TRACE(code);
    if (code == 4) {
      core_->CloseFrame(Frame());
      CoreTest::Pump();
      ASSERT_TRUE(CountingLoginFrame::OpenFrame(nullptr, 0, 0, nullptr, SW_SHOW));
      view_ = CountingLoginView::last;
    }
    Announce(Tessel::kOffline, 0);
    Click("BTN_LOGIN");
    ASSERT_EQ(view_->handed.size(), 1u);
    std::vector<int> delays;
    for (int n = 0; n < 6; ++n) {
      Failed(code);
      delays.push_back(SecondsToNextLogin());
    }
    EXPECT_EQ(delays, (std::vector<int>{5, 15, 25, 35, 45, 0}));
    EXPECT_EQ(view_->handed.back().account, L"ann");
    EXPECT_EQ(view_->handed.back().password, L"pw-ann");
  }
}

TEST_F(LoginRetry, TheStartUpLoginRunsAtOnceThenAfterTenToFortySeconds) {
  Announce(Tessel::kOffline, 3);
  ASSERT_EQ(view_->handed.size(), 1u);  // at once, without the clock moving
  // The remembered password goes back as the core's remembered form.
  EXPECT_TRUE(view_->handed[0].remembered);
  std::vector<int> delays;
  for (int n = 0; n < 5; ++n) {
    Failed(3);
    delays.push_back(SecondsToNextLogin());
  }
  EXPECT_EQ(delays, (std::vector<int>{10, 20, 30, 40, 0}));
}

TEST_F(LoginRetry, TheTimerStopsOnceTheClientIsNoLongerOffline) {
  Announce(Tessel::kOffline, 0);
  Click("BTN_LOGIN");
  Failed(4);
  core_->SetClientState(Tessel::kLoggingIn);
  EXPECT_EQ(SecondsToNextLogin(), 0);
  core_->SetClientState(Tessel::kOffline);
  EXPECT_EQ(SecondsToNextLogin(), 0);  // killed, not just skipped
}

}  // namespace
}  // namespace LoginWindowTest
