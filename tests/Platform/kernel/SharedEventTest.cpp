#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/kernel/Kernel.h"
#include "support/TestSupport.h"

namespace {

HANDLE StartPeer(const std::vector<std::string>& arguments) {
  std::vector<std::wstring> wide;
  for (const std::string& argument : arguments) wide.push_back(Platform::Utf8ToWide(argument));
  return Platform::StartProcess(Platform::Utf8ToWide(std::string(KERNEL_TEST_DIR) + "/KernelEventPeer"), wide);
}

DWORD ExitCode(HANDLE process) {
  EXPECT_EQ(WaitForSingleObject(process, 20000), WAIT_OBJECT_0);
  DWORD code = 99;
  GetExitCodeProcess(process, &code);
  CloseHandle(process);
  return code;
}

std::string Marker(const char* name) { return TestEnv::Root() + "/" + name + ".marker"; }

TEST(KernelSharedEvents, AnotherProcessReleasesAWaitHere) {
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, L"Global\\EVENT_SharedTest");
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(GetLastError(), 0u);
  HANDLE peer = StartPeer({"set", "Global\\EVENT_SharedTest"});
  ASSERT_NE(peer, nullptr);
  EXPECT_EQ(WaitForSingleObject(event, 20000), WAIT_OBJECT_0);
  EXPECT_EQ(ExitCode(peer), 0u);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);  // an auto-reset event: taken by the wait
  CloseHandle(event);
}

TEST(KernelSharedEvents, AWaitInAnotherProcessIsReleasedFromHere) {
  const std::string marker = Marker("wait");
  HANDLE peer = StartPeer({"wait", "Global\\EVENT_Released", "20000", marker});
  ASSERT_NE(peer, nullptr);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return TestEnv::FileExists(marker); }));
  HANDLE event = OpenEventW(EVENT_MODIFY_STATE, FALSE, L"Global\\EVENT_Released");
  ASSERT_NE(event, nullptr);
  EXPECT_TRUE(SetEvent(event));
  EXPECT_EQ(ExitCode(peer), 0u);
  CloseHandle(event);
}

TEST(KernelSharedEvents, TheNameLivesWhileAProcessHoldsIt) {
  SetLastError(0);
  EXPECT_EQ(OpenEventW(EVENT_MODIFY_STATE, FALSE, L"EVENT_Held"), nullptr);
  EXPECT_EQ(GetLastError(), 2u);
  EXPECT_EQ(ExitCode(StartPeer({"set", "EVENT_Held"})), 2u);

  const std::string marker = Marker("hold");
  HANDLE peer = StartPeer({"hold", "EVENT_Held", marker});
  ASSERT_TRUE(TestEnv::WaitFor([&] { return TestEnv::FileExists(marker); }));
  // The holder's state and kind hold: set, manual reset.
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, L"EVENT_Held");
  EXPECT_EQ(GetLastError(), 183u);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  CloseHandle(event);

  TerminateProcess(peer, 1);
  ExitCode(peer);
  // Nobody holds the name any more: it starts afresh.
  event = CreateEventW(nullptr, TRUE, FALSE, L"EVENT_Held");
  EXPECT_EQ(GetLastError(), 0u);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  CloseHandle(event);
}

}  // namespace
