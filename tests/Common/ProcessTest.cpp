#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "Common/Paths.h"
#include "Common/Process.h"
#include "Platform/kernel/Kernel.h"
#include "support/TestSupport.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  return lines;
}

// A program folder whose check script appends its arguments to runs.txt.
class PathsCheckScript : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = TestEnv::Root() + "/program/";
    TestEnv::WriteFile(folder_ + "check_server.sh", "#!/bin/sh\necho \"$1|$2|$3|$#\" >> \"$(dirname \"$0\")/runs.txt\"\n");
    chmod((folder_ + "check_server.sh").c_str(), 0755);
    Platform::SetModuleFolder(Platform::Utf8ToWide(folder_));
  }
  void TearDown() override { Platform::SetModuleFolder(L""); }

  std::vector<std::string> WaitForRuns(size_t count) {
    TestEnv::WaitFor([&] { return Lines(ReadRuns()).size() >= count; });
    return Lines(ReadRuns());
  }
  std::string ReadRuns() { return TestEnv::FileExists(folder_ + "runs.txt") ? TestEnv::ReadFile(folder_ + "runs.txt") : ""; }

  std::string folder_;
};

TEST_F(PathsCheckScript, RunsOncePerHostAndPortWithin1800Seconds) {
  Platform::ManualClock clock(5000000000ull);
  Platform::ScopedClock installed(clock);
  EXPECT_EQ(RunCheckServerScript("root-execute-u0-n7436", "127.0.0.1:8000"), 32);
  EXPECT_EQ(RunCheckServerScript("same-second", "127.0.0.1:8000"), 0);  // throttled, 0 seconds since
  clock.Advance(100 * 1000);
  EXPECT_EQ(RunCheckServerScript("again", "127.0.0.1:8000"), 100);  // throttled: seconds since the run
  EXPECT_EQ(RunCheckServerScript("other-port", "127.0.0.1:8001"), 32);
  clock.Advance(1699 * 1000);
  EXPECT_EQ(RunCheckServerScript("still", "127.0.0.1:8000"), 1799);
  clock.Advance(1000);
  EXPECT_EQ(RunCheckServerScript("after", "127.0.0.1:8000"), 32);
  EXPECT_EQ(WaitForRuns(3), (std::vector<std::string>{"after|127.0.0.1|8000|3", "other-port|127.0.0.1|8001|3",
                                                       "root-execute-u0-n7436|127.0.0.1|8000|3"}));
}

TEST_F(PathsCheckScript, AddressesAreCheckedBeforeAnythingRuns) {
  const char* refused[] = {"no-port", "host:", ":80", "host:0", "host:65536", "host:80x", "a;b:80",
                           "$(touch x):80", "host name:80", "-opt:80", "host:80:90"};
  for (const char* address : refused) EXPECT_EQ(RunCheckServerScript("tag", address), 0) << address;
  EXPECT_EQ(RunCheckServerScript("", "example.org:80"), 0);
  EXPECT_EQ(RunCheckServerScript("tag\nline", "example.org:80"), 0);
  // A tag with shell characters reaches the script as one plain argument.
  EXPECT_EQ(RunCheckServerScript("a b;$(x)", "Example-1.org:65535"), 32);
  EXPECT_EQ(WaitForRuns(1), (std::vector<std::string>{"a b;$(x)|Example-1.org|65535|3"}));
}

TEST(PathsProcesses, RunAndKillByName) {
  const std::wstring sleeper = Platform::Utf8ToWide(TestEnv::TestBinDir() + "/Common/CommonSleeper");
  HANDLE first = nullptr, second = nullptr;
  ASSERT_EQ(RunProcess((L"\"" + sleeper + L"\"").c_str(), &first), 1);
  ASSERT_EQ(RunProcess(sleeper.c_str(), &second), 1);
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(TestEnv::WaitFor([] {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry = {};
    int found = 0;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
      found += std::wstring(entry.szExeFile) == L"CommonSleeper";
    CloseHandle(snapshot);
    return found == 2;
  }));
  EXPECT_EQ(KillProcessByName(L"commonsleeper.EXE"), 0);
  for (HANDLE process : {first, second}) {
    EXPECT_EQ(WaitForSingleObject(process, 20000), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(process, &code));
    EXPECT_EQ(code, 1u);
    CloseHandle(process);
  }
  EXPECT_EQ(KillProcessByName(L"NoSuchProgram.exe"), 0);

  HANDLE none = reinterpret_cast<HANDLE>(1);
  EXPECT_EQ(RunProcess(L"/no/such/program", &none), 0);
  EXPECT_EQ(none, nullptr);
}

}  // namespace
