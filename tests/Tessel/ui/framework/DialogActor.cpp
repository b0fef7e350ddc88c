#include "DialogActor.h"

namespace {

const UINT kAct = WM_APP + 31;
const wchar_t kClass[] = L"TestDialogActor";

}  // namespace

DialogActor::DialogActor(std::wstring title, std::function<void(HWND)> steps)
    : title_(std::move(title)), steps_(std::move(steps)) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &Proc;
  windowClass.lpszClassName = kClass;
  RegisterClassExW(&windowClass);
  window_ = CreateWindowExW(0, kClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, this);
  PostMessageW(window_, kAct, 0, 0);
}

DialogActor::~DialogActor() { DestroyWindow(window_); }

LRESULT CALLBACK DialogActor::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
  }
  if (msg == kAct) reinterpret_cast<DialogActor*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA))->Act();
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

void DialogActor::Act() {
  if (acted_) return;
  HWND dialog = FindWindowW(nullptr, title_.c_str());
  if (!dialog) {
    PostMessageW(window_, kAct, 0, 0);
    return;
  }
  acted_ = true;
  steps_(dialog);
}
