#include "TestWindow.h"

#include <map>
#include <mutex>
#include <set>
#include <string>

namespace UserTest {
namespace {

std::mutex g_lock;
std::map<HWND, Handler> g_handlers;
std::set<std::wstring> g_classes;
thread_local Handler t_pending;

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Handler handler;
  {
    std::lock_guard<std::mutex> guard(g_lock);
    auto it = g_handlers.find(window);
    if (it == g_handlers.end()) it = g_handlers.emplace(window, std::move(t_pending)).first;
    handler = it->second;
    if (message == WM_NCDESTROY) g_handlers.erase(window);
  }
  return handler ? handler(window, message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

HWND CreateTestWindow(Handler handler, HWND parent, DWORD style, LPCWSTR title, LPCWSTR className, DWORD exStyle) {
  {
    std::lock_guard<std::mutex> guard(g_lock);
    if (g_classes.insert(className).second) {
      WNDCLASSEXW wc{};
      wc.cbSize = sizeof(wc);
      wc.lpfnWndProc = Procedure;
      wc.cbWndExtra = 2 * sizeof(LONG_PTR);
      wc.lpszClassName = className;
      RegisterClassExW(&wc);
    }
  }
  t_pending = std::move(handler);
  return CreateWindowExW(exStyle, className, title, style, 10, 20, 300, 200, parent, nullptr, nullptr, nullptr);
}

LRESULT Default(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace UserTest

#include <future>

#include "support/TestSupport.h"

namespace UserTest {

WindowThread::WindowThread(Handler handler) {
  std::promise<std::pair<HWND, DWORD>> started;
  thread_ = std::thread([this, &started, handler] {
    HWND window = CreateTestWindow(handler);
    started.set_value({window, GetCurrentThreadId()});
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    DestroyWindow(window);
  });
  std::tie(window_, threadId_) = started.get_future().get();
}

WindowThread::~WindowThread() {
  PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
  thread_.join();
}

}  // namespace UserTest
