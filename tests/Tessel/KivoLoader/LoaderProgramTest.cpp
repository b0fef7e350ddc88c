// The program KivoLoader as the desktop and the installer start it: its own options, the link
// handler's registration with the desktop, and links that start the real client and then reach
// it, against the directory and messenger test servers on loopback.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "Common/MD5.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/user/User.h"
#include "Tessel/net/engine/NetHelper.h"
#include "servers/directory/DirectoryServer.h"
#include "servers/messenger/MessengerServer.h"
#include "support/TestSupport.h"

namespace {

const DWORD kBound = 60000;  // only against hangs

std::wstring W(const std::string& text) { return Platform::Utf8ToWide(text); }
std::string Documents() { return getenv("XDG_DOCUMENTS_DIR"); }
std::string LoaderLog() { return TestEnv::ReadFile(Documents() + "/Quarne/KivoLoader.log"); }
std::string ClientLog() { return TestEnv::ReadFile(Documents() + "/Quarne/Tessel.log"); }
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// KivoLoader of the program folder with these arguments: its exit code, -2 when it did not end.
int Loader(const std::vector<std::wstring>& arguments) {
  HANDLE process = Platform::StartProcess(W(TestEnv::BinDir() + "/KivoLoader"), arguments);
  if (!process) return -3;
  DWORD code = 0;
  const bool ended = WaitForSingleObject(process, kBound) == WAIT_OBJECT_0 && GetExitCodeProcess(process, &code);
  CloseHandle(process);
  return ended ? static_cast<int>(code) : -2;
}

std::string DefaultHandler() { return TestEnv::Output({"xdg-mime", "query", "default", "x-scheme-handler/kivo"}); }
std::string Entry() { return TestEnv::ReadFile(std::string(getenv("XDG_DATA_HOME")) + "/applications/kivo-loader.desktop"); }

TEST(UrlLoaderProgram, ItsOwnOptionsAreAnsweredBeforeItWritesAnything) {
  bool ok = false;
  EXPECT_TRUE(Contains(TestEnv::Output({TestEnv::BinDir() + "/KivoLoader", "--help"}, &ok), "usage: KivoLoader"));
  EXPECT_TRUE(ok);
  EXPECT_EQ(Loader({L"--verbose"}), 2);
  EXPECT_TRUE(LoaderLog().empty());
}

// The exit code of options is always -1, whatever each did; the log tells each one's result.
TEST(LoaderRegistration, RegistersAndRemovesTheLinkHandlerOfTheUser) {
  EXPECT_EQ(Loader({L"-r"}), 255);
  EXPECT_EQ(DefaultHandler(), "kivo-loader.desktop\n");
  EXPECT_TRUE(Contains(Entry(), "Exec=\"" + TestEnv::BinDir() + "/KivoLoader\" %u\n")) << Entry();
  EXPECT_TRUE(Contains(Entry(), "MimeType=x-scheme-handler/kivo;\n")) << Entry();
  EXPECT_EQ(Loader({L"-u"}), 255);
  EXPECT_EQ(DefaultHandler(), "");
  EXPECT_EQ(Entry(), "");

  EXPECT_EQ(Loader({L"-r", L"-u"}), 255);
  EXPECT_EQ(DefaultHandler(), "");
  const std::string log = LoaderLog();
  EXPECT_TRUE(Contains(log, "URLRigister() <-------------URL Protocol Register--------->")) << log;
  EXPECT_TRUE(Contains(log, "URLUnRigister() <-------------URL Protocol Register--------->")) << log;
  size_t successes = 0;
  for (size_t at = log.find("Operation successful"); at != std::string::npos; at = log.find("Operation successful", at + 1))
    ++successes;
  EXPECT_EQ(successes, 4u) << log;
  // Another handler the user chose for other links stays.
  const std::string list = std::string(getenv("XDG_CONFIG_HOME")) + "/mimeapps.list";
  EXPECT_EQ(Loader({L"-r"}), 255);
  TestEnv::WriteFile(list, TestEnv::ReadFile(list) + "x-scheme-handler/other=other.desktop\n");
  EXPECT_EQ(Loader({L"-u"}), 255);
  EXPECT_TRUE(Contains(TestEnv::ReadFile(list), "x-scheme-handler/other=other.desktop")) << TestEnv::ReadFile(list);
  EXPECT_FALSE(Contains(TestEnv::ReadFile(list), "kivo-loader")) << TestEnv::ReadFile(list);
}

class UrlLoaderClient : public ::testing::Test {
 protected:
  void SetUp() override {
    NetHelper::InitWs2();
    messenger_ = std::make_unique<TestServers::MessengerServer>();
    ASSERT_TRUE(directory_.Start());
    annId_ = directory_.AddUser(L"ann", MD5HexString(L"pw-ann"));
    directory_.AddEntry(L"MSGR", W(messenger_->UdpAddress().ToString()), messenger_->Id());
    TestEnv::WriteFile(Documents() + "/Quarne/0/config/Default.cfg",
                       "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Root>\n  <Section value=\"config\">\n"
                       "    <item key=\"firstrun\" value=\"false\" />\n    <item key=\"autologin\" value=\"false\" />\n"
                       "    <item key=\"msgrnet\" value=\"0\" />\n  </Section>\n  <Section value=\"domain\">\n"
                       "    <item key=\"root_0\" value=\"" + Platform::WideToUtf8(directory_.Address()) +
                       "\" />\n  </Section>\n</Root>\n");
  }
  void TearDown() override {
    if (pid_) {
      HANDLE asker = Platform::StartProcess(W(TestEnv::TestBinDir() + "/Tessel/main/TesselExit"), {L"1001"});
      if (asker) {
        WaitForSingleObject(asker, kBound);
        CloseHandle(asker);
      }
      if (!TestEnv::WaitFor([] { return !FindWindowW(L"__Tessel__", L"__Tessel__"); })) kill(static_cast<pid_t>(pid_), SIGKILL);
    }
    directory_.Stop();
  }
  static DWORD ClientProcess() {
    DWORD pid = 0;
    if (HWND client = FindWindowW(L"__Tessel__", L"__Tessel__")) GetWindowThreadProcessId(client, &pid);
    return pid;
  }

  TestServers::DirectoryServer directory_;
  std::unique_ptr<TestServers::MessengerServer> messenger_;
  DWORD pid_ = 0;
  int annId_ = 0;
};

// The first link starts the client with its command; the second finds it and hands it over by
// WM_COPYDATA 137, and that client carries it out: the link logs ann in.
TEST_F(UrlLoaderClient, ALinkStartsTheClientAndTheNextReachesIt) {
  EXPECT_EQ(Loader({L"kivo:open?ID=5"}), 0);
  ASSERT_TRUE(TestEnv::WaitFor([this] { return (pid_ = ClientProcess()) != 0; }));
  ASSERT_TRUE(TestEnv::WaitFor([] { return Contains(ClientLog(), "InitClient() CommandLine:cmd=open#^#id=5\n"); }))
      << ClientLog();

  // By user id and token (a link's password is never used); the client without a screen takes
  // the default answer of its confirmation.
  EXPECT_EQ(Loader({L"kivo:dologin?userid=" + std::to_wstring(annId_) + L"&token=tk-ann"}), 0);
  const std::string online = "Online-(" + std::to_string(annId_) + ")";  // a login by user id names no account
  EXPECT_TRUE(TestEnv::WaitFor([&] { return Contains(ClientLog(), online); })) << ClientLog();
  EXPECT_EQ(ClientProcess(), pid_);  // the same client: none was started for the second link
  EXPECT_FALSE(Contains(LoaderLog(), "tk-ann")) << LoaderLog();
}

}  // namespace
