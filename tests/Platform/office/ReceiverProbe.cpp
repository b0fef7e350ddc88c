#include "ReceiverProbe.h"

#include "Platform/user/User.h"
#include "support/TestSupport.h"

ReceiverProbe::ReceiverProbe(const wchar_t* className, const wchar_t* title) : className_(className) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &ReceiverProbe::Proc;
  wc.lpszClassName = className_.c_str();
  RegisterClassExW(&wc);
  window_ = CreateWindowExW(0, className_.c_str(), title, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  SetPropW(window_, L"ReceiverProbe", this);
}

ReceiverProbe::~ReceiverProbe() {
  if (IsWindow(window_)) DestroyWindow(window_);
  UnregisterClassW(className_.c_str(), nullptr);
}

LRESULT CALLBACK ReceiverProbe::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* probe = static_cast<ReceiverProbe*>(GetPropW(window, L"ReceiverProbe"));
  if (message != WM_COPYDATA || !probe) return DefWindowProcW(window, message, wParam, lParam);
  const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
  ReceivedCopy received{copy->dwData, copy->cbData, std::string()};
  if (copy->lpData) received.bytes.assign(static_cast<const char*>(copy->lpData), copy->cbData);
  probe->received_.push_back(received);
  return 1;
}

bool PumpUntil(const std::function<bool()>& done, int realTimeoutMs) {
  return TestEnv::WaitFor(
      [&] {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        return done();
      },
      realTimeoutMs);
}
