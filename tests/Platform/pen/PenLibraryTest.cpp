#include <gtest/gtest.h>

#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Folders.h"
#include "Platform/kernel/Modules.h"
#include "Platform/pen/ScriptedPenDevice.h"
#include "Platform/user/User.h"
#include "support/TestSupport.h"

namespace {

using Platform::PenEvent;

// The library as its callers see it: loaded by its Windows name, operations bound by ordinal.
class PenInputLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    Platform::SetModuleFolder(Platform::Utf8ToWide(TestEnv::BinDir() + "/"));
    module_ = LoadLibraryW(L"PEGROUTE.dll");
    ASSERT_NE(module_, nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = L"PenLibraryTest";
    RegisterClassExW(&wc);
    window_ = CreateWindowExW(0, L"PenLibraryTest", L"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                              nullptr, nullptr);
  }
  void TearDown() override {
    DestroyWindow(window_);
    FreeLibrary(module_);
    Platform::SetModuleFolder(L"");
  }

  template <class F>
  F* Bound(WORD ordinal) {
    FARPROC found = GetProcAddress(module_, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(ordinal)));
    return reinterpret_cast<F*>(reinterpret_cast<void (*)()>(found));
  }
  int32_t Query() {
    Platform::PenQueryInfo info{40, {}};
    return Bound<int32_t(Platform::PenQueryInfo*)>(3)(&info);
  }
  int32_t Open(int32_t* handle) {
    Platform::PenOpenRequest request{16, 1, window_, 1125};
    return Bound<int32_t(const Platform::PenOpenRequest*, int32_t*)>(20)(&request, handle);
  }
  int32_t Next(int32_t handle, PenEvent* event) { return Bound<int32_t(int32_t, PenEvent*)>(22)(handle, event); }
  // How many times the window was told of events.
  int Notices() {
    int count = 0;
    MSG msg;
    while (PeekMessageW(&msg, window_, 1125, 1125, PM_REMOVE)) ++count;
    return count;
  }

  HMODULE module_ = nullptr;
  HWND window_ = nullptr;
};

TEST_F(PenInputLibrary, WithoutADeviceInitialisingWorksButTheQueryAndOpeningFail) {
  EXPECT_EQ(Bound<int32_t(uint32_t, const char*)>(4)(Platform::kPenLibraryVersion, "/opt/"), 0);
  EXPECT_LT(Query(), 0);
  int32_t handle = -1;
  EXPECT_LT(Open(&handle), 0);
  EXPECT_EQ(handle, -1);
  EXPECT_EQ(Bound<int32_t()>(10)(), 0);
  EXPECT_LT(Bound<int32_t(int32_t, int32_t, int32_t)>(11)(0, 256, 0), 0);
}

TEST_F(PenInputLibrary, EveryOrdinalReachesTheInstalledDevice) {
  ScriptedPenDevice::Installed device;
  device->Answer(10, 1);
  EXPECT_EQ(Bound<int32_t(uint32_t, const char*)>(4)(Platform::kPenLibraryVersion, "/opt/kivo/"), 0);
  EXPECT_EQ(Query(), 0);
  int32_t handle = -1;
  EXPECT_EQ(Open(&handle), 0);
  EXPECT_EQ(handle, 7);
  Bound<void(int32_t, int32_t, int32_t)>(42)(handle, 16, 1);
  EXPECT_EQ(Bound<int32_t()>(10)(), 1);
  EXPECT_EQ(Bound<int32_t(int32_t, int32_t, int32_t)>(11)(0, 256, 0), 0);
  Bound<void(int32_t)>(31)(handle);
  Bound<void()>(12)();
  Bound<void(int32_t)>(21)(handle);
  EXPECT_EQ(device->Calls(), (std::vector<std::string>{"4", "3", "20", "42(7,16,1)", "10", "11(0,256,0)", "31(7)",
                                                        "12", "21(7)"}));
  EXPECT_EQ(device->Version(), Platform::kPenLibraryVersion);
  EXPECT_EQ(device->Folder(), "/opt/kivo/");
  EXPECT_EQ(device->Request().window, window_);
  EXPECT_EQ(device->Request().message, 1125u);
}

TEST_F(PenInputLibrary, AQueryOfAnotherSizeAndAFailedOpenReachNoOpenDevice) {
  ScriptedPenDevice::Installed device;
  Platform::PenQueryInfo wrong{36, {}};
  EXPECT_LT(Bound<int32_t(Platform::PenQueryInfo*)>(3)(&wrong), 0);
  device->Answer(20, -3);
  int32_t handle = -1;
  EXPECT_EQ(Open(&handle), -3);
  EXPECT_EQ(handle, -1);
  EXPECT_FALSE(device->Replay({Platform::MakePenEvent(1, 0, 0)}));
}

TEST_F(PenInputLibrary, AStreamIsAnnouncedOnceAndFetchedInOrderUntilNoneIsLeft) {
  ScriptedPenDevice::Installed device;
  int32_t handle = -1;
  ASSERT_EQ(Open(&handle), 0);
  PenEvent event{};
  EXPECT_LT(Next(handle, &event), 0);
  ASSERT_TRUE(device->Replay({Platform::MakePenEvent(1, -1400, 700), Platform::MakePenEvent(3, 28, -14)}));
  EXPECT_EQ(Notices(), 1);
  ASSERT_EQ(Next(handle, &event), 0);
  EXPECT_EQ(Platform::PenEventKind(event), 1);
  EXPECT_EQ(Platform::PenEventX(event), -1400);
  EXPECT_EQ(event.y, 700);
  ASSERT_EQ(Next(handle, &event), 0);
  EXPECT_EQ(Platform::PenEventKind(event), 3);
  EXPECT_EQ(Platform::PenEventX(event), 28);
  EXPECT_EQ(event.y, -14);
  EXPECT_LT(Next(handle, &event), 0);
}

TEST_F(PenInputLibrary, ClosingForgetsTheEventsStillPending) {
  ScriptedPenDevice::Installed device;
  int32_t handle = -1;
  ASSERT_EQ(Open(&handle), 0);
  ASSERT_TRUE(device->Replay({Platform::MakePenEvent(2, 0, 0)}));
  Bound<void(int32_t)>(21)(handle);
  PenEvent event{};
  EXPECT_LT(Next(handle, &event), 0);
  EXPECT_FALSE(device->Replay({Platform::MakePenEvent(2, 0, 0)}));
}

}  // namespace
