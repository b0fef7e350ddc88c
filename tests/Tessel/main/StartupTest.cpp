// The client program itself, started as its user starts it: its HOME and folders are the test's
// own, its program folder build/bin or one the test prepares.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Platform/kernel/Kernel.h"
#include "Platform/user/AtlWindow.h"
#include "Platform/user/User.h"
#include "support/TestSupport.h"

namespace {

const DWORD kBound = 60000;  // only against hangs

std::wstring W(const std::string& text) { return Platform::Utf8ToWide(text); }

std::string Documents() { return getenv("XDG_DOCUMENTS_DIR"); }
std::string UserConfig() { return Documents() + "/Quarne/0/config/Default.cfg"; }
std::string LogFile() { return Documents() + "/Quarne/Tessel.log"; }
// The temporary folder whose printer files every exit clears.
std::string TempFolder() { return std::string(getenv("XDG_DATA_HOME")) + "/Temp/"; }

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class StartupProgram : public ::testing::Test {
 protected:
  void TearDown() override {
    for (HANDLE process : processes_) {
      if (WaitForSingleObject(process, 0) != WAIT_OBJECT_0) TerminateProcess(process, 9);
      WaitForSingleObject(process, INFINITE);
      CloseHandle(process);
    }
  }

  // Starts Tessel of `folder` with its standard error in `errors` (when given).
  HANDLE Start(const std::vector<std::wstring>& arguments, const std::string& folder = TestEnv::BinDir(),
               const std::string& errors = std::string(), DWORD* processId = nullptr) {
    return Launch(folder + "/Tessel", arguments, errors, processId);
  }

  HANDLE Launch(const std::string& program, const std::vector<std::wstring>& arguments, const std::string& errors,
                DWORD* processId = nullptr) {
    int saved = -1;
    if (!errors.empty()) {
      saved = dup(2);
      const int file = open(errors.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
      dup2(file, 2);
      close(file);
    }
    HANDLE process = Platform::StartProcess(W(program), arguments, processId);
    if (saved >= 0) {
      dup2(saved, 2);
      close(saved);
    }
    if (process) processes_.push_back(process);
    return process;
  }

  // The exit code, or -1 when the process did not end in time.
  static int ExitCode(HANDLE process) {
    if (WaitForSingleObject(process, kBound) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    return static_cast<int>(code);
  }

  static bool ClientWindowUp() {
    return TestEnv::WaitFor([] { return FindWindowW(L"__Tessel__", L"__Tessel__") != nullptr; });
  }

  // What a user's tool does to end the client: 1128 with 1001 from another process.
  static int AskToEnd() {
    HANDLE sender = Platform::StartProcess(W(TestEnv::TestBinDir() + "/Tessel/main/TesselExit"), {L"1001"});
    const int code = sender ? ExitCode(sender) : -1;
    if (sender) CloseHandle(sender);
    return code;
  }

  std::vector<HANDLE> processes_;
};

class ConfigKeptAtStart : public StartupProgram {};
class UnwritableHome : public StartupProgram {};

TEST_F(StartupProgram, FirstStartCopiesTheUserSettingsAndEndsOn1128AfterTheRelease) {
  const std::string printerFile = TempFolder() + "wqpd0000abcd.tmp";
  TestEnv::WriteFile(printerFile, "page");
  HANDLE client = Start({L"cmd=dologin#^#user=Bob#^#password=S3cret#^#token=T0ken"});
  ASSERT_TRUE(client);
  ASSERT_TRUE(ClientWindowUp());

  // The program folder's Default.cfg, with "firstrun" done and the install folder noted.
  const std::string settings = TestEnv::ReadFile(UserConfig());
  EXPECT_TRUE(Contains(settings, "key=\"firstrun\" value=\"false\"")) << settings;
  EXPECT_TRUE(Contains(settings, "key=\"conference_mode\" value=\"false\"")) << settings;
  const std::string install = std::filesystem::path(TestEnv::BinDir()).lexically_normal().parent_path().string();
  EXPECT_TRUE(Contains(settings, "key=\"path\" value=\"" + install + "\"")) << settings;

  const std::string log = TestEnv::ReadFile(LogFile());
  EXPECT_TRUE(Contains(log, "InitClient() CommandLine:cmd=dologin#^#user=Bob#^#password=***#^#token=***\n")) << log;
  EXPECT_FALSE(Contains(log, "S3cret") || Contains(log, "T0ken")) << log;
  EXPECT_TRUE(Contains(log, "InitClient() AppPath:" + TestEnv::BinDir() + "/\n")) << log;
  // The tray window stands beside the core's.
  EXPECT_NE(FindWindowW(L"TRAY_ICON_WND", nullptr), nullptr);

  ASSERT_EQ(AskToEnd(), 0);
  EXPECT_EQ(ExitCode(client), 0);
  const std::string closed = TestEnv::ReadFile(LogFile());
  EXPECT_TRUE(closed.size() > log.size() && Contains(closed.substr(log.size()), "[LOG CLOSE]")) << closed;
  EXPECT_FALSE(TestEnv::FileExists(printerFile));
}

TEST_F(StartupProgram, OwnSettingsAreNeverOverwrittenAndDecideTheStart) {
  struct Case {
    const char* conferenceMode;
    bool tray;
  } cases[] = {{"false", true}, {"TRUE", false}};
  for (const Case& c : cases) {
    TestEnv::WriteFile(UserConfig(), std::string("<Root><Section value=\"config\">") +
                                         "<item key=\"firstrun\" value=\"yes\"/><item key=\"mine\" value=\"kept\"/>" +
                                         "<item key=\"conference_mode\" value=\"" + c.conferenceMode + "\"/>" +
                                         "</Section></Root>");
    HANDLE client = Start({});
    ASSERT_TRUE(client);
    ASSERT_TRUE(ClientWindowUp()) << c.conferenceMode;
    EXPECT_EQ(FindWindowW(L"TRAY_ICON_WND", nullptr) != nullptr, c.tray) << c.conferenceMode;
    ASSERT_EQ(AskToEnd(), 0);
    EXPECT_EQ(ExitCode(client), 0);

    const std::string settings = TestEnv::ReadFile(UserConfig());
    EXPECT_TRUE(Contains(settings, "key=\"mine\" value=\"kept\"")) << settings;
    EXPECT_TRUE(Contains(settings, "key=\"firstrun\" value=\"yes\"")) << settings;
    EXPECT_TRUE(Contains(TestEnv::ReadFile(LogFile()), "InitClient() Invalid Command:\n"));
  }
}

// A user settings file that does not read is kept aside as it was, the program's defaults take
// its place, and the user is told once, by its name.
TEST_F(ConfigKeptAtStart, ACorruptDefaultIsKeptTheUserToldAndTheDefaultsUsed) {
  const std::string corrupt("\x89PNG\r\n<Root><Section value=\"config\"", 30);
  TestEnv::WriteFile(UserConfig(), corrupt);
  const std::string errors = TestEnv::Root() + "/errors.txt";
  HANDLE client = Start({}, TestEnv::BinDir(), errors);
  ASSERT_TRUE(client);
  ASSERT_TRUE(ClientWindowUp());
  std::string kept;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(UserConfig()).parent_path())) {
    if (entry.path().filename().string().rfind("Default.cfg.bad-", 0) == 0) kept = entry.path().string();
  }
  ASSERT_FALSE(kept.empty());
  EXPECT_EQ(TestEnv::ReadFile(kept), corrupt);
  EXPECT_TRUE(Contains(TestEnv::ReadFile(UserConfig()), "key=\"conference_mode\"")) << "the program's defaults";
  EXPECT_TRUE(Contains(TestEnv::ReadFile(errors), "It was kept as " + kept)) << TestEnv::ReadFile(errors);
  ASSERT_EQ(AskToEnd(), 0);
  EXPECT_EQ(ExitCode(client), 0);
  // Told once: the next start reads the new file and says nothing.
  HANDLE again = Start({}, TestEnv::BinDir(), errors);
  ASSERT_TRUE(again);
  ASSERT_TRUE(ClientWindowUp());
  ASSERT_EQ(AskToEnd(), 0);
  EXPECT_EQ(ExitCode(again), 0);
  EXPECT_FALSE(Contains(TestEnv::ReadFile(errors), "It was kept as"));
}

// A home the client cannot write, made read-only for the client alone (a mount namespace of its
// own): it says which folder and ends with 1, before anything else has started.
TEST_F(UnwritableHome, TheClientSaysWhichFolderAndEndsWithOne) {
  const std::string home = getenv("HOME");
  const std::string script = "mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" && exec \"$2\"";
  const std::string errors = TestEnv::Root() + "/errors.txt";
  HANDLE client = Launch("/usr/bin/unshare", {L"-m", L"--propagation", L"private", L"sh", L"-c", W(script), L"sh",
                                             W(home), W(TestEnv::BinDir() + "/Tessel")}, errors);
  ASSERT_TRUE(client);
  const int code = ExitCode(client);
  const std::string said = TestEnv::ReadFile(errors);
  if (code != 1 && Contains(said, "unshare:")) GTEST_SKIP() << "no mount namespace here: " << said;
  EXPECT_EQ(code, 1);
  EXPECT_TRUE(Contains(said, "cannot write to the folder " + Documents())) << said;
  EXPECT_FALSE(Contains(said, "ERROR_INITCLIENT_FAILED")) << "one message, the one that tells";
  EXPECT_EQ(FindWindowW(L"__Tessel__", L"__Tessel__"), nullptr);
}

TEST_F(StartupProgram, ASecondClientLeavesTheRunningOneAndItsFilesAlone) {
  HANDLE first = Start({});
  ASSERT_TRUE(first);
  ASSERT_TRUE(ClientWindowUp());
  // The first client's login window writes the start-up status once it is up.
  ASSERT_TRUE(TestEnv::WaitFor([] { return Contains(TestEnv::ReadFile(UserConfig()), "default_status"); }));
  const std::string settings = TestEnv::ReadFile(UserConfig());

  DWORD secondId = 0;
  HANDLE second = Start({L"cmd=open#^#id=2"}, TestEnv::BinDir(), std::string(), &secondId);
  ASSERT_TRUE(second);
  EXPECT_EQ(ExitCode(second), 0);
  EXPECT_EQ(WaitForSingleObject(first, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_EQ(TestEnv::ReadFile(UserConfig()), settings);
  // The first client may still be writing its log; none of the lines is the second's (a line
  // names its thread, and a program's first thread has the program's id).
  const std::string log = TestEnv::ReadFile(LogFile());
  EXPECT_FALSE(Contains(log, "] [" + std::to_string(secondId) + "] ")) << log;
  EXPECT_FALSE(Contains(log, "cmd=open")) << log;

  ASSERT_EQ(AskToEnd(), 0);
  EXPECT_EQ(ExitCode(first), 0);
}

// Stands in for a running client: holds its mutex and its hidden window, and counts the
// messages that window is told.
class RunningClientStandIn
    : public ATL::CWindowImpl<RunningClientStandIn, ATL::CWindow, ATL::CWinTraits<0x06CF0000, 0x40100>> {
 public:
  DECLARE_WND_CLASS_EX(L"__Tessel__", 0, COLOR_WINDOW + 1)
  bool AcceptsFromOtherProcess(UINT) const override { return true; }
  BOOL ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD) override {
    if (message < WM_USER) return FALSE;
    told.push_back({message, wParam, lParam});
    result = 0;
    return TRUE;
  }
  struct Told {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  std::vector<Told> told;
};

TEST_F(StartupProgram, ASecondClientPostsOne1125AndTouchesNothing) {
  HANDLE mutex = CreateMutexW(nullptr, FALSE, L"Tessel_Mutex");
  ASSERT_TRUE(mutex);
  RunningClientStandIn running;
  ASSERT_TRUE(running.Create(nullptr, RECT{0, 0, 0, 0}, L"__Tessel__"));

  HANDLE second = Start({L"cmd=open"});
  ASSERT_TRUE(second);
  EXPECT_EQ(ExitCode(second), 0);
  MSG msg;
  auto pump = [&] {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  };
  ASSERT_TRUE(TestEnv::WaitFor([&] {
    pump();
    return !running.told.empty();
  }));
  pump();
  ASSERT_EQ(running.told.size(), 1u);
  EXPECT_EQ(running.told[0].message, 1125u);
  EXPECT_EQ(running.told[0].wParam, 0u);
  EXPECT_EQ(running.told[0].lParam, 0);
  // No user folder, no settings, no log.
  EXPECT_FALSE(TestEnv::FileExists(Documents() + "/Quarne"));

  running.DestroyWindow();
  CloseHandle(mutex);
}

// Without its language the client cannot start: it says so with the bare key (the table is
// empty) and ends with a non-zero code before Winsock, the log or the engines have started.
TEST_F(StartupProgram, ClientWithoutItsLanguageFailsTheStart) {
  const std::string program = TestEnv::Root() + "/program";
  std::filesystem::create_directories(program);
  // Everything but the resource library: the settings and every shared object the program links.
  for (const char* file : {"Tessel", "KivoApp.cfg", "Default.cfg"}) {
    std::filesystem::copy_file(TestEnv::BinDir() + "/" + file, program + "/" + file);
  }
  for (const auto& entry : std::filesystem::directory_iterator(TestEnv::BinDir())) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".so" || name == "libResDll.so") continue;
    std::filesystem::copy_file(entry.path(), program + "/" + name);
  }
  struct Case {
    const char* what;
    std::string folder;
    const char* locale;
  } cases[] = {
      {"no resource library", program, "C.UTF-8"},
      {"no table for the user's language", TestEnv::BinDir(), "de_DE.UTF-8"},
  };
  for (const Case& c : cases) {
    setenv("LC_ALL", c.locale, 1);
    const std::string errors = TestEnv::Root() + "/errors.txt";
    HANDLE client = Start({}, c.folder, errors);
    unsetenv("LC_ALL");
    ASSERT_TRUE(client) << c.what;
    EXPECT_EQ(ExitCode(client), 1) << c.what;
    EXPECT_TRUE(Contains(TestEnv::ReadFile(errors), "MessageBox [MSGBOX_DEFAULTCAPTION] ERROR_INITCLIENT_FAILED"))
        << c.what << ": " << TestEnv::ReadFile(errors);
    EXPECT_FALSE(TestEnv::FileExists(LogFile())) << c.what;
    EXPECT_TRUE(TestEnv::FileExists(UserConfig())) << c.what;
  }
}

// The client's start-up and loop in a test program with a window whose message throws: the
// client shows what escaped, releases as at every exit and ends with its own code.
TEST_F(StartupProgram, AnExceptionOutOfTheLoopIsShownAndEverythingIsReleased) {
  struct Case {
    const char* kind;
    const char* shown;
  } cases[] = {{"standard", "MessageBox [Error] a window failed: Gr\xC3\xB6\xC3\x9F" "e\n"},
               {"other", "MessageBox [Error] Exception\n"}};
  for (const Case& c : cases) {
    const std::string printerFile = TempFolder() + "wqpd0000abce.tmp";
    TestEnv::WriteFile(printerFile, "page");
    // The log is named after the program.
    const std::string logFile = Documents() + "/Quarne/ThrowingClient.log";
    const size_t logged = TestEnv::FileExists(logFile) ? TestEnv::ReadFile(logFile).size() : 0;
    const std::string errors = TestEnv::Root() + "/thrown.txt";
    HANDLE client = Launch(TestEnv::TestBinDir() + "/Tessel/main/ThrowingClient", {W(TestEnv::BinDir()), W(c.kind)},
                           errors);
    ASSERT_TRUE(client) << c.kind;
    EXPECT_EQ(ExitCode(client), 2) << c.kind;
    EXPECT_TRUE(Contains(TestEnv::ReadFile(errors), c.shown)) << c.kind << ": " << TestEnv::ReadFile(errors);
    const std::string log = TestEnv::ReadFile(logFile);
    EXPECT_TRUE(log.size() > logged && Contains(log.substr(logged), "[LOG CLOSE]")) << c.kind << ": " << log;
    EXPECT_FALSE(TestEnv::FileExists(printerFile)) << c.kind;
  }
}

}  // namespace
