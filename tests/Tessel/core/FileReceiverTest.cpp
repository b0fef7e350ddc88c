#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Common/Paths.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/user/User.h"
#include "Tessel/core/NVAdapter.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/core/events/UiMeetEvents.h"
#include "Tessel/main/ClientWiring.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

struct Recorder : NVAdapterCallback {
  std::vector<std::wstring> paths;
  void OnFileReceived(const std::wstring& path) override { paths.push_back(path); }
};

// Runs the sender while this thread handles what reaches the receiver; its exit code.
DWORD Send(const std::string& dwData, const std::string& path, const std::string& cbData = "") {
  std::vector<std::wstring> arguments = {Platform::Utf8ToWide(dwData), Platform::Utf8ToWide(path)};
  if (!cbData.empty()) arguments.push_back(Platform::Utf8ToWide(cbData));
  HANDLE sender = Platform::StartProcess(Platform::Utf8ToWide(TestEnv::TestBinDir() + "/Tessel/core/FileSender"),
                                         arguments);
  if (!sender) return 99;
  while (WaitForSingleObject(sender, 5) == WAIT_TIMEOUT) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
  DWORD code = 98;
  GetExitCodeProcess(sender, &code);
  CloseHandle(sender);
  return code;
}

class FileReceiver : public ::testing::Test {
 protected:
  void SetUp() override {
    adapter_ = NVAdapter::Instance();
    adapter_->SetCallback(&recorder_);
    printed_ = Platform::WideToUtf8(GetTempFolder(L"vaneprint")) + "job_001.bmp";
    TestEnv::WriteFile(printed_, "BM");
  }
  void TearDown() override { adapter_->SetCallback(nullptr); }
  NVAdapter* adapter_ = nullptr;
  Recorder recorder_;
  std::string printed_;
};

TEST_F(FileReceiver, PathFromAnotherProcessReachesTheCallback) {
  EXPECT_EQ(Send("1001", printed_), 0u);
  EXPECT_EQ(Send("0", printed_), 0u);
  EXPECT_EQ(Send("2", printed_), 0u);  // not a file hand-over: ignored
  ASSERT_EQ(recorder_.paths.size(), 2u);
  EXPECT_EQ(recorder_.paths[0], Platform::Utf8ToWide(printed_));
  EXPECT_EQ(recorder_.paths[1], Platform::Utf8ToWide(printed_));
  // cbData shorter than the text keeps only that much, which names no file here.
  EXPECT_EQ(Send("0", printed_, std::to_string(printed_.size() - 4)), 0u);
  EXPECT_EQ(recorder_.paths.size(), 2u);
}

TEST_F(FileReceiver, PathsOutsideTheOutputFoldersAreRefused) {
  const std::string outside = TestEnv::Root() + "/home/secret.txt";
  TestEnv::WriteFile(outside, "x");
  const std::string temp = Platform::WideToUtf8(GetTempFolder());
  const std::string link = temp + "link.txt";
  fs::remove(link);
  fs::create_symlink(outside, link);
  const std::vector<std::string> refused = {outside, temp + "vaneprint/../../../secret.txt", link,
                                            temp + "vaneprint", temp + "missing.bmp", "relative/job.bmp"};
  for (const std::string& path : refused) {
    EXPECT_EQ(Send("0", path), 0u) << path;
  }
  EXPECT_TRUE(recorder_.paths.empty());
}

TEST_F(FileReceiver, ANewWindowAfterTheOldOneIsDestroyed) {
  HWND first = adapter_->Window();
  ASSERT_TRUE(IsWindow(first));
  wchar_t name[64] = {0};
  GetClassNameW(first, name, 64);
  EXPECT_STREQ(name, L"WQ-PD Classroom");
  DestroyWindow(first);
  EXPECT_EQ(NVAdapter::Instance(), adapter_);
  EXPECT_TRUE(IsWindow(adapter_->Window()));
  EXPECT_NE(adapter_->Window(), first);
  EXPECT_EQ(Send("1001", printed_), 0u);
  EXPECT_EQ(recorder_.paths.size(), 1u);
}

// Stands in for the meeting window: answers the core's query for frame kind 1004 and records
// the image files it is handed.
std::vector<std::wstring> g_meetingFiles;

LRESULT CALLBACK MeetingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == UI::QueryFrameT<UI::UiData>::kType) {
    auto* query = reinterpret_cast<UI::QueryFrameT<UI::UiData>*>(wParam);
    if (query->kind != 1004) return 0;
    if (lParam) *reinterpret_cast<int*>(lParam) = 1;
    return reinterpret_cast<LRESULT>(window);
  }
  if (message == UI::ImageFileT<UI::UiData>::kType) {
    auto* file = reinterpret_cast<UI::ImageFileT<UI::UiData>*>(wParam);
    g_meetingFiles.push_back(file->path + L"|" + file->name);
    if (lParam) *reinterpret_cast<int*>(lParam) = 1;
    return 1;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(FileReceiver, WithoutACallbackTheMeetingWindowShowsTheFile) {
  Tessel* core = Tessel::Instance();
  WireClient();
  HWND coreWindow = core->Create();
  ASSERT_NE(coreWindow, nullptr);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = MeetingProc;
  wc.lpszClassName = L"MeetingStandIn";
  RegisterClassExW(&wc);
  HWND meeting = CreateWindowExW(0, L"MeetingStandIn", L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  core->RegisterFrame(meeting);

  adapter_->SetCallback(nullptr);
  EXPECT_EQ(Send("0", printed_), 0u);
  ASSERT_TRUE(TestEnv::WaitFor([] {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    return !g_meetingFiles.empty();
  }));
  EXPECT_EQ(g_meetingFiles[0], Platform::Utf8ToWide(printed_) + L"|job_001.bmp");

  // An installed callback takes the file alone.
  adapter_->SetCallback(&recorder_);
  EXPECT_EQ(Send("1001", printed_), 0u);
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  EXPECT_EQ(recorder_.paths.size(), 1u);
  EXPECT_EQ(g_meetingFiles.size(), 1u);

  core->UnregisterFrame(meeting);
  DestroyWindow(meeting);
  core->CloseFrame(nullptr);
  DestroyWindow(coreWindow);
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

}  // namespace
