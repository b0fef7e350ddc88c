#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Common/Base64.h"
#include "Common/MD5.h"
#include "CoreFixture.h"
#include "LoginSupport.h"
#include "Platform/kernel/CodePages.h"
#include "Tessel/core/RememberedLogin.h"
#include "Tessel/net/engine/NetHelper.h"
#include "Tessel/net/engine/TaskEngine.h"
#include "servers/directory/DirectoryServer.h"
#include "support/SecretService.h"

namespace {

using CoreTest::PumpUntil;
using CoreTest::RecordingFrame;
using LoginTest::Config;
using LoginTest::SetRoots;

// The core's own login: the password login through its login thread and worker, the login by user
// id, and the user record that ends both, against one directory test server.
class LoginCore : public CoreTest::CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    NetHelper::InitWs2();
    Netlib::TaskEngine::Instance().Start(2);
    ASSERT_TRUE(server_.Start());
    ROOT::GetUser3T<SmartData::IData> profile;
    profile.user_id = 77;
    profile.fullname = L"Lin Example";
    profile.roles = 2;
    profile.moreinfo = L"<R><I k=\"school\" v=\"North\"/></R>";
    server_.AddUser(L"lin", MD5HexString(L"s3cret"), profile);
    SetRoots({server_.Address()});
    Config().SetString(L"url", L"dadu_api", L"");
  }
  void TearDown() override {
    // A login goes on after the user record (the database opens on a worker): it ends first.
    EXPECT_TRUE(PumpUntil([&] { return core_->GetLoginProgress() == 0; }));
    server_.Stop();
    Netlib::TaskEngine::Instance().Stop();
    CoreFixture::TearDown();
  }

  // The reasons of the offline announcements the frame was offered.
  bool OfflineWithReason(int reason) const {
    for (const auto& d : frame_->Of(8607)) {
      if (d.value == Tessel::kOffline && d.reason == reason) return true;
    }
    return false;
  }

  TestServers::DirectoryServer server_;
  std::unique_ptr<RecordingFrame> frame_ = std::make_unique<RecordingFrame>();
};

TEST_F(LoginCore, CorrectPasswordStoresTheUserRecord) {
  Config().SetString(L"config", L"autopwd", L"true");  // the user asked to keep the password
  ASSERT_TRUE(core_->Login(LoginCredential{L"Lin", L"s3cret"}, L""));
  EXPECT_EQ(core_->GetClientState(), Tessel::kLoggingIn);
  EXPECT_FALSE(core_->Login(LoginCredential{L"lin", L"s3cret"}, L""));  // one login at a time
  ASSERT_TRUE(PumpUntil([&] { return core_->GetFullname() == L"Lin Example"; }));
  EXPECT_EQ(core_->GetUserId(), 77);
  EXPECT_TRUE(core_->HasUserId());
  EXPECT_EQ(core_->GetAccount(), L"lin");
  EXPECT_EQ(core_->GetRoles(), 2);
  EXPECT_EQ(core_->GetMoreInfo().size(), 1u);
  // Stored once the user's database is open.
  ASSERT_TRUE(PumpUntil([&] { return !Config().GetString(L"config", L"defaultuser").empty(); }));
  EXPECT_EQ(Config().GetString(L"config", L"defaultuser"), L"lin");
  EXPECT_EQ(Config().GetString(L"config", L"pwd"), L"");  // never in the settings (SecretStore below)
  EXPECT_EQ(server_.Requests(7404), 1);
}

// The remembered login on a secret service of the test's own: in the store, never in the
// settings file, and a password an earlier version left there moved in once.
class SecretStore : public LoginCore {
 protected:
  void SetUp() override {
    std::string why;
    if (!TestEnv::UseSecretService(&why)) GTEST_SKIP() << "no secret service: " << why;
    LoginCore::SetUp();
  }
  static std::string SettingsFile() { return TestEnv::ReadFile(TestEnv::Root() + "/config/Default.cfg"); }
};

TEST_F(SecretStore, TheRememberedLoginLivesInTheStoreAndTheSettingsHoldNone) {
  const std::wstring remembered = MD5HexString(L"s3cret");
  for (const wchar_t* asked : {L"true", L"false"}) {
    Config().SetString(L"config", L"autopwd", asked);
    ASSERT_TRUE(core_->Login(LoginCredential{L"lin", L"s3cret"}, L""));
    // The login is remembered once the user's database is open, and has ended before the next.
    ASSERT_TRUE(PumpUntil([&] { return core_->GetLoginProgress() == 0; }));
    ASSERT_EQ(core_->GetUserId(), 77);
    const RememberedLogin::Login login = RememberedLogin::Load();
    if (std::wstring(asked) == L"true") {
      EXPECT_EQ(login.account, L"lin");
      EXPECT_EQ(login.password, remembered);
    } else {
      EXPECT_EQ(login.password, L"") << "forgotten once the user no longer asks";
    }
    const std::string file = SettingsFile();
    EXPECT_EQ(file.find(Platform::WideToUtf8(remembered)), std::string::npos) << file;
    EXPECT_EQ(file.find(Platform::WideToUtf8(Base64EncodeText(remembered))), std::string::npos) << file;
    core_->TermClient(5);
    ASSERT_TRUE(PumpUntil([&] { return core_->GetClientState() == Tessel::kOffline; }));
  }
}

TEST_F(SecretStore, APasswordLeftInTheSettingsMovesIntoTheStoreOnce) {
  Config().SetString(L"config", L"defaultuser", L"ann");
  Config().SetString(L"config", L"pwd", Base64EncodeText(L"0123456789abcdef").c_str());
  Config().Save();
  EXPECT_TRUE(RememberedLogin::Available());
  const RememberedLogin::Login moved = RememberedLogin::Load();
  EXPECT_EQ(moved.account, L"ann");
  EXPECT_EQ(moved.password, L"0123456789abcdef");
  EXPECT_EQ(Config().GetString(L"config", L"pwd"), L"");
  EXPECT_EQ(SettingsFile().find(Platform::WideToUtf8(Base64EncodeText(L"0123456789abcdef"))), std::string::npos);
  // A second read finds it in the store alone; forgetting it leaves nothing anywhere.
  EXPECT_EQ(RememberedLogin::Load().password, L"0123456789abcdef");
  RememberedLogin::Forget();
  EXPECT_EQ(RememberedLogin::Load().password, L"");
  EXPECT_TRUE(RememberedLogin::Available());
}

// No secret service answers (a bus, but nobody on it for secrets): nothing can be remembered,
// and a password an earlier version left in the settings still leaves them.
class SecretStoreAbsent : public LoginCore {
 protected:
  void SetUp() override {
    std::string why;
    if (!TestEnv::UseSecretService(&why, false)) GTEST_SKIP() << "no session bus: " << why;
    LoginCore::SetUp();
  }
};

TEST_F(SecretStoreAbsent, NothingIsRememberedAndTheOldSettingStillGoes) {
  EXPECT_FALSE(RememberedLogin::Available());
  EXPECT_FALSE(RememberedLogin::Store(L"lin", L"x"));
  Config().SetString(L"config", L"defaultuser", L"ann");
  Config().SetString(L"config", L"pwd", Base64EncodeText(L"0123456789abcdef").c_str());
  EXPECT_EQ(RememberedLogin::Load().password, L"");
  EXPECT_EQ(Config().GetString(L"config", L"pwd"), L"");
}

TEST_F(LoginCore, WrongPasswordIsARefusedLogin) {
  ASSERT_TRUE(core_->Login(LoginCredential{L"lin", L"guess"}, L""));
  ASSERT_TRUE(PumpUntil([&] { return OfflineWithReason(1); }));
  EXPECT_EQ(core_->GetClientState(), Tessel::kOffline);
  EXPECT_FALSE(core_->HasUserId());
  EXPECT_EQ(server_.Requests(7436), 0);
}

TEST_F(LoginCore, RememberedHashLogsInAsItIs) {
  ASSERT_TRUE(core_->Login(LoginCredential{L"lin", MD5HexString(L"s3cret"), true}, L""));
  ASSERT_TRUE(PumpUntil([&] { return core_->GetUserId() == 77; }));
}

TEST_F(LoginCore, PasswordLoginWhereOnlyTokensLogInIsRefusedAtOnce) {
  Config().SetString(L"url", L"dadu_api", L"http://127.0.0.1:1/api");
  ASSERT_TRUE(core_->Login(LoginCredential{L"lin", L"s3cret"}, L""));
  ASSERT_TRUE(PumpUntil([&] { return OfflineWithReason(1); }));
  EXPECT_EQ(server_.Requests(), 0);
}

TEST_F(LoginCore, BindUserLogsInByUserId) {
  ASSERT_TRUE(core_->BindUser(77, L"token-1"));
  EXPECT_EQ(core_->GetToken(), L"token-1");
  ASSERT_TRUE(PumpUntil([&] { return core_->GetFullname() == L"Lin Example"; }));
  EXPECT_EQ(core_->GetUserId(), 77);
}

TEST_F(LoginCore, BindUserWithUser0FailsAtOnceWithoutARequest) {
  EXPECT_FALSE(core_->BindUser(0, L"token-1"));
  ASSERT_TRUE(PumpUntil([&] { return OfflineWithReason(1); }));
  EXPECT_EQ(server_.Requests(), 0);
  EXPECT_FALSE(core_->HasUserId());
}

}  // namespace
