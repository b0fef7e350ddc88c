#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/kernel/Kernel.h"
#include "support/TestSupport.h"

namespace {

std::wstring Holder() { return Platform::Utf8ToWide(KERNEL_TEST_DIR) + L"/KernelMutexHolder.exe"; }

// Starts the holder for `name` and waits until it reported what CreateMutexW told it.
HANDLE StartHolder(const std::string& name, const std::string& report, std::string* error) {
  HANDLE process = Platform::StartProcess(Holder(), {Platform::Utf8ToWide(name), Platform::Utf8ToWide(report)});
  if (!process) return nullptr;
  if (!TestEnv::WaitFor([&] { return TestEnv::FileExists(report); })) return process;
  *error = TestEnv::ReadFile(report);
  return process;
}

TEST(KernelMutex, NamedMutexSeenFromSecondProcessAndFreedWhenItDies) {
  const std::string name = "Tessel_Mutex_Test";
  std::string holderError;
  HANDLE holder = StartHolder(name, TestEnv::Root() + "/first", &holderError);
  ASSERT_NE(holder, nullptr);
  ASSERT_EQ(holderError, "0");

  HANDLE mine = CreateMutexW(nullptr, FALSE, L"Tessel_Mutex_Test");
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  CloseHandle(mine);

  ASSERT_TRUE(TerminateProcess(holder, 1));
  ASSERT_EQ(WaitForSingleObject(holder, 20000), WAIT_OBJECT_0);
  CloseHandle(holder);

  mine = CreateMutexW(nullptr, FALSE, L"Global\\Tessel_Mutex_Test");
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);

  // Now this process holds it: a second process sees it taken.
  std::string secondError;
  HANDLE second = StartHolder(name, TestEnv::Root() + "/second", &secondError);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(secondError, "183");
  TerminateProcess(second, 1);
  WaitForSingleObject(second, 20000);
  CloseHandle(second);
  CloseHandle(mine);
}

// Without XDG_RUNTIME_DIR the user's runtime folder is a private one under the temporary folder,
// made when missing, and names are still seen across processes.
TEST(KernelMutex, NamedMutexWithoutRuntimeDirectory) {
  unsetenv("XDG_RUNTIME_DIR");
  std::string holderError;
  HANDLE holder = StartHolder("Tessel_Mutex_NoRuntime", TestEnv::Root() + "/noruntime", &holderError);
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holderError, "0");
  HANDLE mine = CreateMutexW(nullptr, FALSE, L"Tessel_Mutex_NoRuntime");
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  struct stat st;
  const std::string fallback = std::string(getenv("TMPDIR")) + "/tessel-runtime-" + std::to_string(getuid());
  EXPECT_TRUE(stat(fallback.c_str(), &st) == 0 && (st.st_mode & 0777) == 0700u) << fallback;
  CloseHandle(mine);
  TerminateProcess(holder, 1);
  WaitForSingleObject(holder, 20000);
  CloseHandle(holder);
}

TEST(KernelProcesses, ExitCodeAndArgumentsWithoutShell) {
  // The arguments reach the program as they are: no shell sees the ';' or the '$'.
  const std::string marker = TestEnv::Root() + "/never";
  HANDLE process = Platform::StartProcess(L"sh", {L"-c", L"exit 7", Platform::Utf8ToWide("; touch " + marker)});
  ASSERT_NE(process, nullptr);
  ASSERT_EQ(WaitForSingleObject(process, 20000), WAIT_OBJECT_0);
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeProcess(process, &code));
  EXPECT_EQ(code, 7u);
  EXPECT_FALSE(TestEnv::FileExists(marker));
  CloseHandle(process);

  SetLastError(0);
  EXPECT_EQ(Platform::StartProcess(L"/no/such/program", {}), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(KernelProcesses, AStartedProgramHasNoSignalBlocked) {
  // The client blocks the termination signals in its threads; what it starts must still end on them.
  sigset_t term, before;
  sigemptyset(&term);
  sigaddset(&term, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &term, &before);
  HANDLE process = Platform::StartProcess(L"sh", {L"-c", L"kill -TERM $$; exit 7"});
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  ASSERT_NE(process, nullptr);
  ASSERT_EQ(WaitForSingleObject(process, 20000), WAIT_OBJECT_0);
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeProcess(process, &code));
  EXPECT_NE(code, 7u);
  CloseHandle(process);
}

TEST(KernelProcesses, CommandLineSplitsByWindowsRules) {
  struct Case {
    const wchar_t* line;
    std::vector<std::wstring> args;
  } cases[] = {
      {L"Updrift.exe #^#type=2#^#server=x#^#", {L"Updrift.exe", L"#^#type=2#^#server=x#^#"}},
      {L"\"C:\\Program Files\\a.exe\" b  c", {L"C:\\Program Files\\a.exe", L"b", L"c"}},
      {L"a \"b c\" d\\\"e", {L"a", L"b c", L"d\"e"}},
      {L"a\\\\\"b c\"", {L"a\\b c"}},
      {L"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Platform::SplitCommandLine(c.line), c.args) << c.line;
}

// What a program's entry joins, the program it starts splits back as it was given.
TEST(KernelProcesses, JoinedArgumentsSplitBackUnchanged) {
  const std::vector<std::wstring> arguments = {L"plain", L"two words", L"", L"quote\"inside", L"tail\\",
                                               L"slash\\\"quote", L"\"quoted\"", L"#^#type=2#^#"};
  EXPECT_EQ(Platform::SplitCommandLine(Platform::JoinCommandLine(arguments)), arguments);
  EXPECT_EQ(Platform::JoinCommandLine({L"cmd=join#^#room=12", L"-r"}), L"cmd=join#^#room=12 -r");
}

TEST(KernelProcesses, SnapshotListsOwnProcessAfterIdleEntry) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  ASSERT_NE(snapshot, INVALID_HANDLE_VALUE);
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  ASSERT_TRUE(Process32FirstW(snapshot, &entry));
  EXPECT_EQ(entry.th32ProcessID, 0u);
  bool foundSelf = false;
  while (Process32NextW(snapshot, &entry)) {
    if (entry.th32ProcessID == GetCurrentProcessId()) foundSelf = std::wstring(entry.szExeFile) == L"KernelTests";
  }
  EXPECT_TRUE(foundSelf);
  CloseHandle(snapshot);
}

}  // namespace
