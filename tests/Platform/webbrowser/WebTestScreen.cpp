#include "WebTestScreen.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "Platform/kernel/Kernel.h"
#include "Platform/user/Display.h"
#include "Platform/user/User.h"
#include "Platform/webbrowser/WebBrowser.h"
#include "support/VirtualScreen.h"

namespace WebTest {
namespace {

// A loopback port nobody listens on: the proxy that refuses every request sent off loopback.
int DeadPort() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
  getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
  close(s);
  return ntohs(address.sin_port);
}

LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

const wchar_t* PlainClass() {
  static bool registered = false;
  if (!registered) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &PlainProc;
    windowClass.lpszClassName = L"WebTestWindow";
    RegisterClassW(&windowClass);
    registered = true;
  }
  return L"WebTestWindow";
}

}  // namespace

void Screen::SetUp() {
  std::string why;
  if (!TestEnv::UseVirtualScreen(&why)) GTEST_SKIP() << "no virtual screen: " << why;
  // WebKit's sandbox cannot set itself up for the superuser.
  if (geteuid() == 0) setenv("WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS", "1", 1);
  setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 1);
  Platform::SetWebBrowserProxy(L"http://127.0.0.1:" + std::to_wstring(DeadPort()));
  top = CreateWindowExW(0, PlainClass(), L"Web test", WS_OVERLAPPEDWINDOW, 20, 20, 600, 400, nullptr, nullptr, nullptr,
                        nullptr);
  ShowWindow(top, SW_SHOW);
  if (!Platform::HasDisplay()) GTEST_SKIP() << "no display: GTK could not open the virtual screen";
}

void Screen::TearDown() {
  if (top) DestroyWindow(top);
}

bool Screen::PumpUntil(const std::function<bool()>& done, int limitMs) {
  const UINT_PTR timer = SetTimer(nullptr, 0, 10, nullptr);
  const DWORD start = GetTickCount();
  MSG msg{};
  while (!done() && GetTickCount() - start < static_cast<DWORD>(limitMs)) {
    if (!GetMessageW(&msg, nullptr, 0, 0)) break;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  KillTimer(nullptr, timer);
  return done();
}

void Screen::PumpFor(int ms) {
  const DWORD start = GetTickCount();
  PumpUntil([&] { return GetTickCount() - start >= static_cast<DWORD>(ms); }, ms + 1000);
}

void Screen::Serve(const std::string& path, const std::string& html) {
  TestHttp::Response response;
  response.headers.push_back({"Content-Type", "text/html; charset=utf-8"});
  response.body = html;
  server.SetRoute(path, response);
}

std::string Screen::OtherOriginUrl(const std::string& path) const {
  return "http://localhost:" + std::to_string(server.Port()) + path;
}

HWND MakeChild(HWND parent, const RECT& rect) {
  return CreateWindowExW(0, PlainClass(), L"", WS_CHILD | WS_VISIBLE, rect.left, rect.top, rect.right - rect.left,
                         rect.bottom - rect.top, parent, nullptr, nullptr, nullptr);
}

}  // namespace WebTest
