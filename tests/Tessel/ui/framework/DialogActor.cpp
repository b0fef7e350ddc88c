#include "DialogActor.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

const UINT kAct = WM_APP + 31;
const wchar_t kClass[] = L"TestDialogActor";
// Real time, only against hangs: a dialog the steps answered is gone at the loop's next turn.
const auto kLeftOpen = std::chrono::seconds(15);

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

// The title's window of this process once it shows. Another process's window of the same title
// (a test of the same suite running beside this one) is not the dialog to answer, and neither is
// one still being made.
HWND DialogActor::ShownDialog() const {
  HWND dialog = FindWindowW(nullptr, title_.c_str());
  if (!dialog || !IsWindowVisible(dialog)) return nullptr;
  DWORD process = 0;
  GetWindowThreadProcessId(dialog, &process);
  return process == static_cast<DWORD>(getpid()) ? dialog : nullptr;
}

void DialogActor::Act() {
  if (ended_) return;
  if (!actedOn_) {
    HWND dialog = ShownDialog();
    if (dialog) {
      actedOn_ = dialog;
      actedAt_ = std::chrono::steady_clock::now();
      steps_(dialog);
    }
  } else if (!IsWindow(actedOn_) || !IsWindowVisible(actedOn_)) {
    return;  // answered
  } else if (std::chrono::steady_clock::now() - actedAt_ > kLeftOpen) {
    ended_ = true;
    ADD_FAILURE() << "the dialog stayed open after the test's steps; ended by the test";
    PostMessageW(actedOn_, WM_CLOSE, 0, 0);
    return;
  }
  PostMessageW(window_, kAct, 0, 0);
}
