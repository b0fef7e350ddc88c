// The program Updrift as the client starts it: what ends it at once, and an update end to end,
// a first run staging the file and a second putting it in place while the real client runs.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Platform/kernel/Kernel.h"
#include "Platform/resources/Resources.h"
#include "Platform/user/Dialogs.h"
#include "Platform/user/User.h"
#include "UpdaterFixture.h"
#include "Updrift/MainFrame.h"
#include "Updrift/UpdriftApp.h"
#include "support/TestSupport.h"

namespace {

using namespace UpdaterTest;
namespace fs = std::filesystem;

const DWORD kBound = 120000;  // only against hangs

// The program with these arguments: its exit code, -2 when it did not end.
int RunProgram(const std::string& program, const std::vector<std::wstring>& arguments) {
  HANDLE process = Platform::StartProcess(W(program), arguments);
  if (!process) return -3;
  DWORD code = 0;
  const bool ended = WaitForSingleObject(process, kBound) == WAIT_OBJECT_0 && GetExitCodeProcess(process, &code);
  CloseHandle(process);
  return ended ? static_cast<int>(code) : -2;
}

std::string UpdaterProgram() { return TestEnv::BinDir() + "/Updrift"; }

TEST(UpdaterStartup, TheCommandLineGivesTypeAndServerInLowerCase) {
  Updrift::UpdateOrder order;
  ASSERT_TRUE(Updrift::ReadOrder(L"#^#type=2#^#server=ABC#^#", order));
  EXPECT_EQ(order.type, 2);
  EXPECT_EQ(order.server, L"abc");
  ASSERT_TRUE(Updrift::ReadOrder(L"#^#type=one#^#server=https://H/List.xml?u=A#^#", order));
  EXPECT_EQ(order.type, 0);
  EXPECT_EQ(order.server, L"https://h/list.xml?u=a");
  for (const wchar_t* nothing : {L"", L"#^##^#", L"hello", L"-x"}) EXPECT_FALSE(Updrift::ReadOrder(nothing, order)) << N(nothing);
}

TEST(UpdaterStartup, WithoutAPairOrBesideARunningUpdaterItEndsAtOnce) {
  EXPECT_EQ(RunProgram(UpdaterProgram(), {}), 0);
  EXPECT_EQ(RunProgram(UpdaterProgram(), {L"hello"}), 0);
  HANDLE running = CreateMutexW(nullptr, FALSE, Updrift::kMutexName);
  ASSERT_TRUE(running);
  EXPECT_EQ(RunProgram(UpdaterProgram(), {L"#^#type=2#^#server=https://127.0.0.1:1/list.xml#^#"}), 0);
  CloseHandle(running);
  bool ok = false;
  EXPECT_TRUE(Contains(TestEnv::Output({UpdaterProgram(), "--help"}, &ok), "usage: Updrift"));
  EXPECT_TRUE(ok);
  EXPECT_EQ(TestEnv::Output({UpdaterProgram(), "--verbose"}, &ok), "");
  EXPECT_EQ(RunProgram(UpdaterProgram(), {L"--verbose"}), 2);
}

// The client passes type 0 when it is up to date: the window says so and ends.
TEST(UpdaterStartup, TypeZeroTellsTheNewVersionAndCloses) {
  CLanguageTable texts;
  HRSRC table = FindResourceW(nullptr, L"ENG", L"xml");
  ASSERT_TRUE(table);
  texts.LoadXml(LockResource(LoadResource(nullptr, table)), static_cast<int>(SizeofResource(nullptr, table)));
  std::vector<std::wstring> boxes;
  Platform::ScopedDialogHook hook([&](const Platform::DialogRequest& request) {
    boxes.push_back(request.text);
    return IDOK;
  });
  Updrift::UpdateOrder order;
  order.server = L"x";
  Updrift::CMainFrame frame(texts, &order, Updrift::UpdateSettings());
  ASSERT_TRUE(frame.Create());
  EXPECT_EQ(boxes, std::vector<std::wstring>{L"New version has been Installed， Press OK to exit"});
  EXPECT_TRUE(TestEnv::WaitFor([&] {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    return !IsWindow(frame);
  }));
}

class UpdateEngineEndToEnd : public Installation {
 protected:
  void TearDown() override {
    if (client_) {
      if (WaitForSingleObject(client_, 0) != WAIT_OBJECT_0) TerminateProcess(client_, 9);
      CloseHandle(client_);
    }
    Installation::TearDown();
  }
  // The updater as installed beside the client, on the build's libraries.
  int RunInstalledUpdater(const std::wstring& commandLine) {
    const std::string program = install_ + "Updrift/Updrift";
    fs::copy_file(UpdaterProgram(), program, fs::copy_options::overwrite_existing);
    setenv("LD_LIBRARY_PATH", TestEnv::BinDir().c_str(), 1);
    const int code = RunProgram(program, {commandLine});
    unsetenv("LD_LIBRARY_PATH");
    return code;
  }
  HANDLE client_ = nullptr;
};

TEST_F(UpdateEngineEndToEnd, AFirstRunStagesTheSecondEndsTheClientAndPutsTheFileInPlace) {
  const std::string bytes(50000, 'u');
  Publish({{"Tessel/a.dll", bytes}});
  server_->PutServerList("/list.xml", {{"", "", server_->Url("/update/")}});
  const std::wstring commandLine = L"#^#type=2#^#server=" + W(server_->Url("/List.xml")) + L"#^#";

  EXPECT_EQ(RunInstalledUpdater(commandLine), 1);
  EXPECT_EQ(TestEnv::ReadFile(Staged("a.dll")), bytes);
  EXPECT_FALSE(TestEnv::FileExists(Installed("Tessel/a.dll")));

  client_ = Platform::StartProcess(W(TestEnv::BinDir() + "/Tessel"), {});
  ASSERT_TRUE(client_);
  ASSERT_TRUE(TestEnv::WaitFor([] { return FindWindowW(L"__Tessel__", L"__Tessel__") != nullptr; }));

  // The second run, with its window here, so that what it shows can be read.
  CLanguageTable texts;
  HRSRC table = FindResourceW(nullptr, L"ENG", L"xml");
  ASSERT_TRUE(table);
  texts.LoadXml(LockResource(LoadResource(nullptr, table)), static_cast<int>(SizeofResource(nullptr, table)));
  Updrift::UpdateOrder order;
  ASSERT_TRUE(Updrift::ReadOrder(commandLine, order));
  Updrift::CMainFrame frame(texts, &order, Updrift::ReadInstalledSettings());
  ASSERT_TRUE(frame.Create());
  bool completed = false;
  EXPECT_TRUE(TestEnv::WaitFor([&] {
    MSG msg;
    while (IsWindow(frame) && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      DispatchMessageW(&msg);
      if (IsWindow(frame)) completed = completed || frame.ElementText("update_state") == L"Update Completed";
    }
    return !IsWindow(frame);
  }, kBound));
  EXPECT_TRUE(frame.StopServers(kBound));
  EXPECT_TRUE(completed);
  EXPECT_EQ(TestEnv::ReadFile(Installed("Tessel/a.dll")), bytes);
  // The client went by itself, as asked: it was not ended from outside.
  ASSERT_EQ(WaitForSingleObject(client_, kBound), static_cast<DWORD>(WAIT_OBJECT_0));
  DWORD code = 1;
  GetExitCodeProcess(client_, &code);
  EXPECT_EQ(code, 0u);
}

}  // namespace
