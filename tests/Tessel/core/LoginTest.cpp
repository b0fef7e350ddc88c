#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Common/MD5.h"
#include "LoginSupport.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/user/User.h"
#include "Tessel/core/LoginCredential.h"
#include "Tessel/core/RootLogin.h"
#include "Tessel/core/RootServerList.h"
#include "Tessel/core/Task_AuthUser.h"
#include "Tessel/net/engine/NetHelper.h"
#include "Tessel/net/engine/TaskEngine.h"
#include "Tessel/net/engine/TaskImpl.h"
#include "servers/directory/DirectoryServer.h"
#include "support/TestSupport.h"

namespace {

using LoginTest::Config;
using LoginTest::SetRoots;
using ROOT::RootData;

class Login : public ::testing::Test {
 protected:
  void SetUp() override {
    NetHelper::InitWs2();
    Netlib::TaskEngine::Instance().Start(2);
    for (auto& server : servers_) {
      server = std::make_unique<TestServers::DirectoryServer>();
      ASSERT_TRUE(server->Start());
      ROOT::GetUser3T<SmartData::IData> profile;
      profile.user_id = 42;
      profile.fullname = L"Grace Example";
      server->AddUser(L"grace", MD5HexString(L"pa55word"), profile);
    }
    Config().SetString(L"url", L"dadu_api", L"");
  }
  void TearDown() override {
    for (auto& server : servers_) server->Stop();
    Netlib::TaskEngine::Instance().Stop();
  }

  std::wstring Root(size_t i) const { return servers_[i]->Address(); }

  std::unique_ptr<TestServers::DirectoryServer> servers_[3];
};

TEST_F(Login, ServerListComesFromTheDomainKeysUpToTheFirstGap) {
  SetRoots({L"127.0.0.1:9000", L"%domain%:9001", L"", L"127.0.0.1:9003"});
  RootServerList list;
  EXPECT_TRUE(list.Init(L"127.0.0.2"));
  auto entries = list.Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].address.ToString(), "127.0.0.1:9000");
  EXPECT_EQ(entries[1].address.ToString(), "127.0.0.2:9001");
  EXPECT_EQ(entries[1].failures, 0);

  // No domain and no default domain: "%domain%" stays, does not parse and is skipped.
  EXPECT_TRUE(list.Init(L""));
  entries = list.Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].address.ToString(), "127.0.0.1:9000");
}

TEST_F(Login, FirstServerDownIsTriedUntilItsFourthFailureThenSkipped) {
  servers_[0]->Stop();
  ASSERT_TRUE(servers_[0]->StartRefusing());
  SetRoots({Root(0), Root(1), Root(2)});
  RootServerList list;
  list.Init(L"");
  for (int request = 1; request <= 6; ++request) {
    SCOPED_TRACE(request);
    ROOT::GetUser3T<RootData> user;
    user.user_id = 42;
    ASSERT_TRUE(list.Execute(user, 42));
    EXPECT_EQ(user.fullname, L"Grace Example");
    EXPECT_EQ(list.Entries()[0].failures, std::min(request, 4));
  }
  EXPECT_EQ(servers_[1]->Requests(), 6);
  EXPECT_EQ(servers_[2]->Requests(), 0);
}

TEST_F(Login, RequestFailsWhenEveryServerFailsAndCountsEach) {
  SetRoots({Root(0), Root(1)});
  servers_[0]->QueueFaults({TestServers::Fault{TestServers::Fault::kClose}});
  servers_[1]->QueueFaults({TestServers::Fault{TestServers::Fault::kOtherType}});
  RootServerList list;
  list.Init(L"");
  ROOT::GetUser3T<RootData> user;
  user.user_id = 42;
  EXPECT_FALSE(list.Execute(user, 0));
  const auto entries = list.Entries();
  EXPECT_EQ(entries[0].failures, 1);
  EXPECT_EQ(entries[1].failures, 1);

  SetRoots({});
  list.Init(L"");
  EXPECT_FALSE(list.Execute(user, 0));  // an empty list fails at once
}

TEST_F(Login, CorrectPasswordYieldsTheUserRecordAndAWrongOneNone) {
  SetRoots({Root(0)});
  RootServerList list;
  list.Init(L"");
  ROOT::GetUser3T<RootData> user;
  ASSERT_TRUE(AuthenticateAccount(list, L"grace", LoginPasswordText({L"grace", L"pa55word"}), user));
  EXPECT_EQ(user.user_id, 42);
  EXPECT_EQ(user.fullname, L"Grace Example");

  EXPECT_FALSE(AuthenticateAccount(list, L"grace", LoginPasswordText({L"grace", L"wrong"}), user));
  EXPECT_EQ(user.user_id, 0);
  EXPECT_EQ(servers_[0]->Requests(7436), 1);  // no profile asked for a refused login
}

TEST_F(Login, TypedPasswordsAreHashedWhateverTheirLengthRememberedOnesAreNot) {
  const std::wstring twentyOne(21, L'p');
  const std::wstring hash = MD5HexString(L"pa55word");
  EXPECT_EQ(LoginPasswordText({L"a", std::wstring(20, L'p')}), MD5HexString(std::wstring(20, L'p')));
  EXPECT_EQ(LoginPasswordText({L"a", twentyOne}), MD5HexString(twentyOne));
  EXPECT_EQ(LoginPasswordText({L"a", hash}), MD5HexString(hash));
  EXPECT_EQ(LoginPasswordText({L"a", hash, true}), hash);
}

// The window that gets the task's result, on this thread.
class ResultWindow {
 public:
  ResultWindow() {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = L"LoginTestResult";
    RegisterClassExW(&wc);
    window_ = CreateWindowExW(0, L"LoginTestResult", L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                              nullptr);
  }
  ~ResultWindow() { DestroyWindow(window_); }
  HWND Handle() const { return window_; }
  // The wParam of the next message 2025, or -1 when none came.
  int WaitForResult() {
    MSG msg = {};
    int result = -1;
    TestEnv::WaitFor([&] {
      while (PeekMessageW(&msg, window_, 0, 0, PM_REMOVE)) {
        if (msg.message == Task_AuthUser::kMsgTaskComplete) result = static_cast<int>(msg.wParam);
      }
      return result != -1;
    });
    return result;
  }

 private:
  HWND window_ = nullptr;
};

struct Owner : Netlib::RefCounter {};
using AuthTask = Netlib::TaskImpl<Task_AuthUser, Owner, Netlib::NullOwnerCanceled<Owner>>;

TEST_F(Login, AuthTaskRunsTheExchangeOnAWorkerAndPostsItsResult) {
  SetRoots({Root(0)});
  RootServerList list;
  list.Init(L"");
  Owner owner;
  ResultWindow window;
  ROOT::GetUser3T<RootData> user;
  DWORD ranOn = 0;
  const auto auth = [&](const LoginCredential& c) {
    ranOn = GetCurrentThreadId();
    return AuthenticateAccount(list, c.account, LoginPasswordText(c), user);
  };
  int refused = 0;
  (new AuthTask(&owner, window.Handle(), LoginCredential{L"grace", L"pa55word"}, auth,
                [&] { ++refused; }))
      ->Execute(0);
  EXPECT_EQ(window.WaitForResult(), 1);
  EXPECT_NE(ranOn, GetCurrentThreadId());
  EXPECT_EQ(user.user_id, 42);

  (new AuthTask(&owner, window.Handle(), LoginCredential{L"grace", L"nope"}, auth, [] {}))->Execute(0);
  EXPECT_EQ(window.WaitForResult(), 0);
  EXPECT_EQ(refused, 0);
}

TEST_F(Login, PasswordLoginIsRefusedAtOnceWhereOnlyTokensLogIn) {
  SetRoots({Root(0)});
  Config().SetString(L"url", L"dadu_api", L"http://127.0.0.1:1/api");
  Owner owner;
  ResultWindow window;
  int refused = 0;
  (new AuthTask(&owner, window.Handle(), LoginCredential{L"grace", L"pa55word"},
                [](const LoginCredential&) { return TRUE; }, [&] { ++refused; }))
      ->Execute(0);
  EXPECT_EQ(window.WaitForResult(), 0);
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(servers_[0]->Requests(), 0);
}

}  // namespace
