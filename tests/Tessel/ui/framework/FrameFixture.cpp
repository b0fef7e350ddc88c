#include "FrameFixture.h"

#include <memory>

#include "Common/LibResource.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Folders.h"
#include "support/TestSupport.h"

namespace FrameTest {

RecordingWindow::RecordingWindow(HWND parent, RECT rect) {
  static const ATOM registered = [] {
    WNDCLASSEXW plain{};
    plain.cbSize = sizeof plain;
    plain.lpfnWndProc = &Proc;
    plain.lpszClassName = L"FrameTestRecorder";
    return RegisterClassExW(&plain);
  }();
  EXPECT_TRUE(registered);
  const DWORD style = parent ? WS_CHILD | WS_VISIBLE : WS_POPUP | WS_VISIBLE;
  window_ = CreateWindowExW(0, L"FrameTestRecorder", L"", style, rect.left, rect.top, rect.right - rect.left,
                            rect.bottom - rect.top, parent, nullptr, nullptr, nullptr);
  SetPropW(window_, L"FrameTest.Recorder", this);
}

RecordingWindow::~RecordingWindow() {
  if (IsWindow(window_)) DestroyWindow(window_);
}

bool RecordingWindow::Got(UINT message) const {
  for (const Received& r : got) {
    if (r.message == message) return true;
  }
  return false;
}

LRESULT CALLBACK RecordingWindow::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = static_cast<RecordingWindow*>(GetPropW(window, L"FrameTest.Recorder"));
  if (self && (message >= 4000 || message == WM_NCLBUTTONDOWN)) self->got.push_back({message, wParam, lParam});
  return DefWindowProcW(window, message, wParam, lParam);
}

void Fixture::SetUpTestSuite() {
  Platform::SetModuleFolder(Platform::Utf8ToWide(TestEnv::BinDir() + "/"));
  SetLibResource(std::make_unique<CLibResource>(L"ResDll.dll"));
}

void Fixture::TearDownTestSuite() {
  SetLibResource(nullptr);
  Platform::SetModuleFolder(L"");
}

void Fixture::SetUp() {
  RECT area{0, 0, 1920, 1040};
  SystemParametersInfoW(SPI_SETWORKAREA, 0, &area, 0);
}

void Fixture::TearDown() { Pump(); }

}  // namespace FrameTest
