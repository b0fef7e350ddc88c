#include "WebTestScreen.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "Platform/kernel/Kernel.h"
#include "Platform/user/Display.h"
#include "Platform/user/User.h"
#include "Platform/webbrowser/WebBrowser.h"

extern char** environ;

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

VirtualScreen::~VirtualScreen() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

bool VirtualScreen::Start(std::string* why) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return *why = "no pipe", false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> args = {"Xvfb", "-displayfd", "3", "-screen", "0", "800x600x24", "-nolisten", "tcp", "-noreset"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned != 0) {
    pid_ = 0;
    close(fds[0]);
    return *why = "Xvfb cannot be started (is the xvfb package installed?)", false;
  }
  std::string number;
  pollfd wait{fds[0], POLLIN, 0};
  char c = 0;
  while (poll(&wait, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty()) return *why = "Xvfb started but named no display", false;
  setenv("DISPLAY", (":" + number).c_str(), 1);
  setenv("GDK_BACKEND", "x11", 1);
  setenv("NO_AT_BRIDGE", "1", 1);
  return true;
}

void Screen::SetUp() {
  std::string why;
  if (!screen_.Start(&why)) GTEST_SKIP() << "no virtual screen: " << why;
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
