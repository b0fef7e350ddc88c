// Windows for the tests: each created with its own handler, which sees every message from
// WM_NCCREATE on (and answers unhandled ones with DefWindowProcW itself).
#pragma once

#include <functional>

#include "Platform/kernel/Kernel.h"
#include "Platform/user/User.h"

namespace UserTest {

using Handler = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

// Registers `className` on first use.
HWND CreateTestWindow(Handler handler, HWND parent = nullptr, DWORD style = 0, LPCWSTR title = L"",
                      LPCWSTR className = L"UserTestWindow", DWORD exStyle = 0);

// A handler that only answers as the default window procedure does.
LRESULT Default(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace UserTest

#include <thread>

namespace UserTest {

// A thread that owns one window and runs a message loop until it is stopped.
class WindowThread {
 public:
  explicit WindowThread(Handler handler);
  ~WindowThread();
  WindowThread(const WindowThread&) = delete;
  WindowThread& operator=(const WindowThread&) = delete;

  HWND window() const { return window_; }
  DWORD threadId() const { return threadId_; }

 private:
  std::thread thread_;
  HWND window_ = nullptr;
  DWORD threadId_ = 0;
};

}  // namespace UserTest
