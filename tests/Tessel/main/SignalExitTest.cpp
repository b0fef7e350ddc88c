// The client program ended the ways Linux ends programs (kill, a service manager, a desktop
// session's log-out, Ctrl-C) while it is online or logging in, against the directory and
// messenger test servers on loopback.
#include <gtest/gtest.h>
#include <signal.h>

#include <memory>
#include <string>
#include <vector>

#include "Common/MD5.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/user/User.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/net/msgr/MsgrMessages.h"
#include "Tessel/net/engine/NetHelper.h"
#include "servers/directory/DirectoryServer.h"
#include "servers/messenger/MessengerServer.h"
#include "support/TestSupport.h"

namespace {

const DWORD kBound = 60000;  // only against hangs

std::string Documents() { return getenv("XDG_DOCUMENTS_DIR"); }
std::string LogFile() { return Documents() + "/Quarne/Tessel.log"; }
// Since `from`: every start appends to the same log.
bool LogHas(const std::string& part, size_t from = 0) {
  const std::string log = TestEnv::ReadFile(LogFile());
  return log.size() > from && log.find(part, from) != std::string::npos;
}

class SignalExit : public ::testing::Test {
 protected:
  void SetUp() override {
    NetHelper::InitWs2();
    messenger_ = std::make_unique<TestServers::MessengerServer>();
    ASSERT_TRUE(directory_.Start());
    annId_ = directory_.AddUser(L"ann", MD5HexString(L"pw-ann"));
    directory_.AddEntry(L"MSGR", Platform::Utf8ToWide(messenger_->UdpAddress().ToString()), messenger_->Id());
    WriteUserSettings();
  }

  void TearDown() override {
    if (client_ && WaitForSingleObject(client_, 0) != WAIT_OBJECT_0) TerminateProcess(client_, 9);
    if (client_) {
      WaitForSingleObject(client_, INFINITE);
      CloseHandle(client_);
    }
    directory_.Stop();
  }

  // The user's own settings, as a first start leaves them, pointing at the directory test server.
  void WriteUserSettings() {
    const std::string root = Platform::WideToUtf8(directory_.Address());
    TestEnv::WriteFile(Documents() + "/Quarne/0/config/Default.cfg",
                       "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Root>\n"
                       "  <Section value=\"config\">\n"
                       "    <item key=\"firstrun\" value=\"false\" />\n"
                       "    <item key=\"autologin\" value=\"false\" />\n"
                       "    <item key=\"msgrnet\" value=\"0\" />\n"
                       "  </Section>\n"
                       "  <Section value=\"domain\">\n    <item key=\"root_0\" value=\"" +
                           root + "\" />\n  </Section>\n<Section value=\"url\">\n  </Section>\n</Root>\n");
  }

  // Starts build/bin/Tessel and logs in as ann, as the URL-protocol loader would hand it a link
  // (the client, without a screen, takes the default answer of its confirmation).
  void StartAndLogIn() {
    logStart_ = TestEnv::ReadFile(LogFile()).size();
    client_ = Platform::StartProcess(Platform::Utf8ToWide(TestEnv::BinDir() + "/Tessel"), {}, &pid_);
    ASSERT_TRUE(client_);
    ASSERT_TRUE(TestEnv::WaitFor([] { return FindWindowW(L"__Tessel__", L"__Tessel__") != nullptr; }));
    // By user id and token: a link's password is never used.
    std::string payload;
    const std::string id = std::to_string(annId_);
    for (const std::string& part : {std::string("dologin"), std::string("userid"), id, std::string("token"),
                                    std::string("tk-ann")}) {
      payload.append(part).push_back('\0');
    }
    COPYDATASTRUCT copy{137, static_cast<DWORD>(payload.size()), payload.data()};
    SendMessageW(FindWindowW(L"__Tessel__", L"__Tessel__"), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy));
  }

  size_t FromAnn(int type) const {
    size_t count = 0;
    for (const auto& d : messenger_->Received()) {
      const MSGR::MsgrHeader header = d.Header();
      if (header.sender == annId_ && header.type == type) ++count;
    }
    return count;
  }

  // A login by user id names no account.
  bool Online() const { return LogHas("Online-(" + std::to_string(annId_) + ")", logStart_); }

  int ExitCode() const {
    if (WaitForSingleObject(client_, kBound) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(client_, &code);
    return static_cast<int>(code);
  }

  TestServers::DirectoryServer directory_;
  std::unique_ptr<TestServers::MessengerServer> messenger_;
  int annId_ = 0;
  HANDLE client_ = nullptr;
  DWORD pid_ = 0;
  size_t logStart_ = 0;
};

TEST_F(SignalExit, AnOnlineClientLogsOffClosesItsDatabaseAndEndsWithZero) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    StartAndLogIn();
    ASSERT_TRUE(TestEnv::WaitFor([&] { return Online(); })) << TestEnv::ReadFile(LogFile());
    const size_t offlineBefore = FromAnn(MSGR::OfflineT<MSGR::MsgrData>::kType);
    ASSERT_EQ(kill(static_cast<pid_t>(pid_), signal), 0);
    EXPECT_EQ(ExitCode(), 0);
    EXPECT_EQ(FromAnn(MSGR::OfflineT<MSGR::MsgrData>::kType), offlineBefore + 1);
    EXPECT_TRUE(LogHas("TermClient() end", logStart_));
    CloseHandle(client_);
    client_ = nullptr;
    // The database was closed, not left behind by a killed process.
    EXPECT_NO_THROW({
      LocalDB::Instance().Startup(annId_);
      LocalDB::Instance().Shutdown();
    });
  }
}

TEST_F(SignalExit, AClientStillLoggingInEndsWithZeroAndLeavesNothing) {
  messenger_->SetDropAll(true);  // the presence stays unanswered: the login goes on
  StartAndLogIn();
  ASSERT_TRUE(TestEnv::WaitFor([&] { return FromAnn(MSGR::Online2T<MSGR::MsgrData>::kType) > 0; }));
  ASSERT_EQ(kill(static_cast<pid_t>(pid_), SIGTERM), 0);
  EXPECT_EQ(ExitCode(), 0);
  EXPECT_FALSE(Online());
  EXPECT_TRUE(LogHas("[LOG CLOSE]", logStart_));
  // Its window's endpoint went with it.
  EXPECT_EQ(FindWindowW(L"__Tessel__", L"__Tessel__"), nullptr);
}

TEST_F(SignalExit, ASecondSignalDuringTheLogoffEndsTheClientAtOnceWithOne) {
  StartAndLogIn();
  ASSERT_TRUE(TestEnv::WaitFor([&] { return Online(); }));
  messenger_->SetDropAll(true);  // the log-off waits for its acknowledgement
  ASSERT_EQ(kill(static_cast<pid_t>(pid_), SIGTERM), 0);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return FromAnn(MSGR::OfflineT<MSGR::MsgrData>::kType) > 0; }));
  ASSERT_EQ(kill(static_cast<pid_t>(pid_), SIGTERM), 0);
  // Long before the log-off's own time-out.
  EXPECT_EQ(WaitForSingleObject(client_, 10000), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_EQ(ExitCode(), 1);
}

}  // namespace
