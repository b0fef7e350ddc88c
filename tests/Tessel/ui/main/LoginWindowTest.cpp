// The login window against the directory and messenger test servers: the submission and its
// validation, the page that follows the client's state, the refill of the form, the close query and
// the pending command from a link.
#include "LoginWindowFixture.h"

#include <condition_variable>
#include <mutex>

#include "Common/Base64.h"
#include "Common/ConfigMgr.h"
#include "Common/Paths.h"
#include "Platform/user/Dialogs.h"
#include "Platform/user/User.h"
#include "Tessel/core/PendingCommand.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/net/engine/SimpleTask.h"
#include "Tessel/net/engine/TaskImpl.h"
#include "Tessel/ui/main/LoginSubmit.h"
#include "Tessel/ui/main/LoginView.h"
#include "Tessel/core/RememberedLogin.h"
#include "support/SecretService.h"
#include "support/TestSupport.h"

namespace LoginWindowTest {
namespace {

class LoginWindow : public Fixture {
 protected:
  // Waits until the login the core started has ended offline again.
  bool LoginEnded() {
    return CoreTest::PumpUntil([&] {
      const auto states = States();
      return core_->GetClientState() == Tessel::kOffline && !states.empty() && states.back() == Tessel::kOffline;
    });
  }
  // Tells the window what the core would: the client state and its reason.
  void Announce(int state, int code) {
    UI::ClientStateChangedT<UI::UiData> changed;
    changed.state = state;
    changed.code = code;
    int answer = 0;
    core_->PerformData(Frame(), &changed, &answer);
    CoreTest::Pump();
  }
};

TEST_F(LoginWindow, SubmissionsValidateNameTheAccountAndWriteOnlyWhatPassed) {
  WriteInstitutions();
  ASSERT_TRUE(LoadInstitutionList());
  CConfigMgr& config = LoginTest::Config();
  const struct {
    const wchar_t* account;
    const wchar_t* password;
    const wchar_t* institution;
    const wchar_t* name;
    const wchar_t* alert;
  } cases[] = {
      {L"bob", L"pw", L"1", L"bob@school.edu", L""},
      {L"x@y.com", L"pw", L"1", L"x@y.com", L""},
      {L"", L"pw", L"1", L"", L"ERROR_INVALID_EMAIL"},
      {L"bob", L"", L"1", L"bob@school.edu", L"ERROR_INVALID_PWD"},
      {L"bob", L"pw", L"2", L"bob", L"ERROR_INVALID_DOMAIN"},
  };
  for (const auto& c : cases) {
    config.SetString(L"config", L"defaultins", L"before");
    config.SetString(L"config", L"autopwd", L"before");
    LoginForm form;
    form.account = c.account;
    form.password = c.password;
    form.institution = c.institution;
    form.autoPwd = L"true";
    const LoginSubmission got = SubmitLogin(form);
    EXPECT_EQ(got.alertKey, c.alert) << c.account;
    EXPECT_EQ(got.loginName, c.name) << c.account;
    const bool passed = std::wstring(c.alert).empty();
    EXPECT_EQ(got.result, passed ? 1 : 0) << c.account;
    EXPECT_EQ(config.GetString(L"config", L"defaultins"), passed ? L"1" : L"before") << c.account;
    EXPECT_EQ(config.GetString(L"config", L"autopwd"), passed ? L"true" : L"before") << c.account;
    if (!passed) continue;
    EXPECT_EQ(config.GetString(L"config", L"domain"), L"127.0.0.1");
    EXPECT_EQ(config.GetString(L"config", L"filesvr"), L"fs.school.edu");
    EXPECT_TRUE(TestEnv::FileExists(Platform::WideToUtf8(GetUserDataFolder(0, L"config") + L"domains.xml")));
    ASSERT_TRUE(LoginEnded()) << c.account;
  }
}

TEST_F(LoginWindow, ValidationTextsShowInTheAlertLineAndALoginRunningIgnoresTheButton) {
  Fill("CTRL_USEREMAIL", L"");
  Fill("CTRL_USERPWD", L"pw");
  Click("BTN_LOGIN");
  EXPECT_EQ(Alert(), Text(L"ERROR_INVALID_EMAIL"));
  Fill("CTRL_USEREMAIL", L"ann");
  Fill("CTRL_USERPWD", L"");
  Click("BTN_LOGIN");
  EXPECT_EQ(Alert(), Text(L"ERROR_INVALID_PWD"));
  EXPECT_EQ(LoginTest::Config().GetString(L"config", L"autopwd"), L"");
  // While a login runs the button does nothing.
  core_->SetClientState(Tessel::kLoggingIn);
  Fill("CTRL_USERPWD", L"pw-ann");
  const size_t before = States().size();
  Click("BTN_LOGIN");
  CoreTest::Pump();
  EXPECT_EQ(States().size(), before);
  core_->SetClientState(Tessel::kOffline);
}

TEST_F(LoginWindow, TheFilledFormLogsInWithTheChosenStatusAndTheWindowCloses) {
  Fill("CTRL_USEREMAIL", L"ann");
  Fill("CTRL_USERPWD", L"pw-ann");
  MenuClick("LOGIN_MENU_STATUS", "MENUITEM_STATUS_3");
  EXPECT_EQ(Find("BTN_STATUS").attribute("status"), L"2");
  EXPECT_EQ(LoginTest::Config().GetString(L"config", L"default_status"), L"2");
  HWND frame = Frame();
  Click("BTN_LOGIN");
  CoreTest::Pump();
  // The window shows the logging-in page until the client is online.
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return !IsWindow(frame) || PageState() == L"logining"; }));
  if (IsWindow(frame)) {
    EXPECT_TRUE(Find("BTN_CANCEL_LOGIN").is_valid());
  }
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return core_->GetClientState() == Tessel::kOnline && !IsWindow(frame); }));
  EXPECT_EQ(core_->GetMyStatus(), 2);
  EXPECT_EQ(LoginTest::Config().GetString(L"config", L"default_status"), L"2");
}

// Keeps every worker of the task engine busy until released, so a task started meanwhile waits.
class HeldWorkers {
 public:
  explicit HeldWorkers(int workers) {
    for (int i = 0; i < workers; ++i) {
      auto* task = new Netlib::TaskImpl<Netlib::SimpleTask, Netlib::NullOwner, Netlib::NullOwnerCanceled<Netlib::NullOwner>>();
      task->SetCallback([this] {
        std::unique_lock<std::mutex> hold(lock_);
        ++holding_;
        changed_.notify_all();
        changed_.wait(hold, [this] { return released_; });
      });
      task->Execute(0);
    }
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [&] { return holding_ == workers; });
  }
  ~HeldWorkers() { Release(); }
  void Release() {
    std::lock_guard<std::mutex> hold(lock_);
    released_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  int holding_ = 0;
  bool released_ = false;
};

// The database opens on an engine worker: held back here, the window goes on showing how far the
// login is and takes the cancel, which ends the login once the open is done, with the database
// closed again.
TEST_F(LoginWindow, WhileTheDatabaseOpensTheWindowShowsTheProgressAndTakesTheCancel) {
  for (const bool cancel : {true, false}) {
    HWND frame = Frame();
    // The directory's answer needs a worker; the user record it posts waits in the queue, so the
    // workers are taken before the open is asked for.
    ASSERT_TRUE(core_->BindUser(annId_, L"token-1"));
    HeldWorkers held(kEngineWorkers);
    ASSERT_TRUE(CoreTest::PumpUntil([&] { return core_->GetLoginProgress() == Tessel::kProgressOpening; }));
    ASSERT_TRUE(CoreTest::PumpUntil([&] { return PageState() == L"logining"; }));
    // The bar follows on the window's own timer: the thread is not held by the open.
    ASSERT_TRUE(CoreTest::PumpUntil(
        [&] { return Find("CTRL_PROGRESS").attribute("value") == std::to_wstring(Tessel::kProgressOpening); }));
    EXPECT_FALSE(LocalDB::Instance().Started());
    if (cancel) Click("BTN_CANCEL_LOGIN");
    held.Release();
    if (cancel) {
      ASSERT_TRUE(LoginEnded());
      EXPECT_EQ(LastOfflineReason(), 5);
      EXPECT_FALSE(LocalDB::Instance().Started());
      EXPECT_EQ(core_->GetLoginProgress(), 0);
      EXPECT_TRUE(IsWindow(frame));
      continue;
    }
    ASSERT_TRUE(CoreTest::PumpUntil([&] { return core_->GetClientState() == Tessel::kOnline && !IsWindow(frame); }));
    EXPECT_TRUE(LocalDB::Instance().Started());
  }
}

TEST_F(LoginWindow, AWrongPasswordBringsTheFormBackWithTheReasonAndNoPassword) {
  Fill("CTRL_USEREMAIL", L"ann");
  Fill("CTRL_USERPWD", L"wrong");
  Click("BTN_LOGIN");
  ASSERT_TRUE(LoginEnded());
  CoreTest::Pump();
  EXPECT_EQ(PageState(), L"offline");
  EXPECT_EQ(Alert(), Text(L"ERROR_AUTHFAILED"));
  EXPECT_EQ(Value("CTRL_USERPWD"), L"");
  EXPECT_EQ(Value("CTRL_USEREMAIL"), L"ann");
}

TEST_F(LoginWindow, TheRefillShowsTheBareAccountAndThePasswordOnlyWhenAsked) {
  std::string why;
  if (!TestEnv::UseSecretService(&why)) GTEST_SKIP() << "no secret service: " << why;
  WriteInstitutions();
  CConfigMgr& config = LoginTest::Config();
  config.SetString(L"config", L"defaultuser", L"bob@school.edu");
  config.SetString(L"config", L"defaultins", L"1");
  config.SetString(L"config", L"pwd", Base64EncodeText(L"0123456789abcdef").c_str());
  const struct {
    const wchar_t* autopwd;
    int code;
    bool shown;
  } cases[] = {{L"true", 0, true}, {L"TRUE", 0, false}, {L"", 3, true}, {L"", 0, false}};
  for (const auto& c : cases) {
    config.SetString(L"config", L"autopwd", c.autopwd);
    core_->CloseFrame(Frame());
    CoreTest::Pump();
    ASSERT_TRUE(CLoginFrame::OpenFrame(nullptr, 0, 0, nullptr, SW_SHOW));
    core_->SetClientState(Tessel::kLoggingIn);  // keeps a code-3 refill from logging in
    Announce(Tessel::kOffline, c.code);
    core_->SetClientState(Tessel::kOffline);
    EXPECT_EQ(Value("CTRL_USEREMAIL"), L"bob") << c.autopwd << c.code;
    EXPECT_EQ(Value("CTRL_USERPWD"), c.shown ? L"0123456789abcdef" : L"") << c.autopwd << c.code;
  }
}

TEST_F(LoginWindow, TheRememberedCredentialStaysOnlyWhileTheUserAsksForIt) {
  std::string why;
  if (!TestEnv::UseSecretService(&why)) GTEST_SKIP() << "no secret service: " << why;
  const struct {
    bool autopwd;
    bool autologin;
    bool kept;
  } cases[] = {{false, false, false}, {true, false, true}, {false, true, true}};
  for (const auto& c : cases) {
    RememberedLogin::Store(L"ann", L"stale");
    Fill("CTRL_USEREMAIL", L"ann");
    Fill("CTRL_USERPWD", L"pw-ann");
    Find("CB_AUTOPWD").set_value(json::value(c.autopwd));
    Find("CB_AUTOLOGIN").set_value(json::value(c.autologin));
    Click("BTN_LOGIN");
    ASSERT_TRUE(CoreTest::PumpUntil([&] { return core_->GetClientState() == Tessel::kOnline; }));
    const std::wstring stored = RememberedLogin::Load().password;
    // The core's remembered form, never the typed text, and never in the settings.
    EXPECT_EQ(stored.empty(), !c.kept);
    if (c.kept) {
      EXPECT_NE(stored, L"pw-ann");
      EXPECT_NE(stored, L"stale");
    }
    EXPECT_EQ(LoginTest::Config().GetString(L"config", L"pwd"), L"");
    core_->Logoff(true);
    ASSERT_TRUE(CoreTest::PumpUntil([&] { return core_->GetClientState() == Tessel::kOffline && Frame(); }));
    CoreTest::Pump();
  }
}

TEST_F(LoginWindow, ClosingWhileOfflineAsksTheCoreToExitAndPersonInfoIsConsumed) {
  UI::PersonInfoChangedT<UI::UiData> info;
  int answer = 0;
  core_->PerformData(Frame(), &info, &answer);
  EXPECT_EQ(answer, 1);
  HWND frame = Frame();
  PostMessageW(frame, WM_CLOSE, 0, 0);
  // Offline, the exit request (code 0) ends the client: its window goes and the loop is told to quit.
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return QuitPosted(); }));
  EXPECT_EQ(core_->GetExitCode(), 0);
  EXPECT_FALSE(IsWindow(window_));
  if (IsWindow(frame)) DestroyWindow(frame);
}

TEST_F(LoginWindow, OutsideServicesGetNoSecrets) {
  ASSERT_TRUE(LogIn());
  ASSERT_FALSE(core_->GetPassword().empty());
  LoginTest::Config().SetString(L"url", L"qq", L"http://127.0.0.1:9/qq?p=%pwd%&t=%token%&u=%uid%");
  const std::wstring url = OutsideServiceUrl(L"qq");
  EXPECT_NE(url.find(L"p=&t=&u=" + std::to_wstring(annId_)), std::wstring::npos) << url;
  LoginTest::Config().SetString(L"url", L"qq", L"");
  EXPECT_EQ(OutsideServiceUrl(L"qq"), L"");
}

TEST_F(LoginWindow, OnlyOutsideServicesWithAnAddressShowTheirButton) {
  const wchar_t* const keys[] = {L"baidu", L"qq", L"weibo", L"douban"};
  const char* const buttons[] = {"BTN_BAIDU", "BTN_QQ", "BTN_WEIBO", "BTN_DOUBAN"};
  const struct {
    const wchar_t* configured;  // the one service with an address, or none
    const wchar_t* row;
  } cases[] = {{nullptr, L"none"}, {L"qq", L"block"}};
  for (const auto& c : cases) {
    for (const wchar_t* key : keys) {
      const bool configured = c.configured && std::wstring(key) == c.configured;
      LoginTest::Config().SetString(L"url", key, configured ? L"https://127.0.0.1:9/" : L"");
    }
    Announce(Tessel::kOffline, 0);
    for (size_t i = 0; i < 4; ++i) {
      const bool shown = c.configured && std::wstring(keys[i]) == c.configured;
      EXPECT_EQ(Find(buttons[i]).get_style_attribute("display"), shown ? L"inline-block" : L"none") << buttons[i];
    }
    const auto row = htmlayout::dom::element::root_element(View()).find_first(".services");
    EXPECT_EQ(row.get_style_attribute("display"), c.row);
  }
}

TEST_F(LoginWindow, AnAccountThatIsNoFileNameShowsTheDefaultPicture) {
  const std::wstring folder = GetUserDataFolder(0, L"Users");
  CreateFolderPath(folder.c_str());
  TestEnv::WriteFile(Platform::WideToUtf8(folder + L"ann.jpg"), "jpeg");
  TestEnv::WriteFile(Platform::WideToUtf8(GetUserDataFolder(0) + L"x.jpg"), "jpeg");
  const struct {
    const wchar_t* account;
    bool own;
  } cases[] = {{L"ann", true}, {L"../x", false}, {L"a)b", false}};
  for (const auto& c : cases) {
    Fill("CTRL_USEREMAIL", c.account);
    BOOL handled = FALSE;
    HTMLayoutSendEvent(Find("CTRL_USEREMAIL"), EDIT_VALUE_CHANGED, Find("CTRL_USEREMAIL"), 0, &handled);
    const std::wstring picture = Find("CTRL_AVATAR").get_style_attribute("background-image");
    EXPECT_EQ(picture.find(L"user_logo.png") == std::wstring::npos, c.own) << c.account << " " << picture;
  }
}

// A link's login: by token once the person agreed; by account and password never with that
// password, the window showing the account and asking for it.
class WebLoginTrust : public LoginWindow {};

TEST_F(WebLoginTrust, ALinksTokenLoginRunsOnlyAfterThePersonAgreed) {
  for (const int reply : {IDCANCEL, IDOK}) {
    ReplacePendingCommand(L"dologin", {{L"userid", std::to_wstring(annId_)}, {L"token", L"tk-ann"}});
    int asked = 0;
    {
      Platform::ScopedDialogHook hook([&](const Platform::DialogRequest& r) -> INT_PTR {
        if (r.kind != L"MessageBox") return 0;
        ++asked;
        EXPECT_NE(r.text.find(std::to_wstring(annId_)), std::wstring::npos) << Platform::WideToUtf8(r.text);
        return reply;
      });
      Announce(Tessel::kOffline, 0);
      ASSERT_TRUE(CoreTest::PumpUntil([&] { return asked == 1; }));
      CoreTest::Pump();
    }
    if (reply == IDCANCEL) {
      EXPECT_TRUE(IsPendingCommandEmpty());
      EXPECT_EQ(core_->GetClientState(), Tessel::kOffline);
    } else {
      ASSERT_TRUE(CoreTest::PumpUntil([&] { return core_->GetClientState() == Tessel::kOnline; }));
    }
  }
}

TEST_F(WebLoginTrust, ALinksPasswordIsNeverUsedTheWindowAsksForIt) {
  const struct {
    const wchar_t* command;
    bool stays;  // what else the command asks for waits for the login
  } cases[] = {{L"dologin", false}, {L"dojoinconf", true}};
  for (const auto& c : cases) {
    ReplacePendingCommand(c.command, {{L"user", L"ann"}, {L"password", L"pw-ann"}, {L"confid", L"12"}});
    int asked = 0;
    Platform::ScopedDialogHook hook([&](const Platform::DialogRequest&) -> INT_PTR {
      ++asked;
      return IDOK;
    });
    Announce(Tessel::kOffline, 0);
    CoreTest::Pump();
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(core_->GetClientState(), Tessel::kOffline);
    EXPECT_EQ(Value("CTRL_USEREMAIL"), L"ann");
    EXPECT_EQ(Value("CTRL_USERPWD"), L"");
    EXPECT_EQ(Alert(), Text(L"LOGIN_LINK_PASSWORD"));
    EXPECT_EQ(GetPendingCommand().GetValue(L"password"), L"");
    EXPECT_EQ(IsPendingCommandEmpty(), !c.stays) << Platform::WideToUtf8(c.command);
    EXPECT_EQ(directory_.Requests(ROOT::AuthUserT<ROOT::RootData>::kType), 0);
    TakePendingCommand();
  }
}

// No secret service answers: the window tells the user who asks to keep the password that it
// cannot be kept.
TEST_F(LoginWindow, SecretStoreAbsentTheWindowSaysThePasswordCannotBeRemembered) {
  std::string why;
  if (!TestEnv::UseSecretService(&why, false)) GTEST_SKIP() << "no session bus: " << why;
  EXPECT_EQ(Alert(), L"");
  Find("CB_AUTOPWD").set_value(json::value(true));
  Click("CB_AUTOPWD");
  EXPECT_EQ(Alert(), Text(L"LOGIN_NOT_REMEMBERED"));
  LoginTest::Config().SetString(L"config", L"autopwd", L"true");
  Announce(Tessel::kOffline, 0);
  EXPECT_EQ(Alert(), Text(L"LOGIN_NOT_REMEMBERED"));
}

}  // namespace
}  // namespace LoginWindowTest
