// Stands in for a client that does not go: "StubbornClient --hold" holds the client's window
// "__Tessel__", prints "up", then "138" for every exit request it is sent, and stays; without
// "--hold" it holds nothing (a program of the client's name that owns no window) and prints "up".
// Either runs until it is ended.
#include <clocale>
#include <cstdio>
#include <cstring>

#include "Platform/kernel/Kernel.h"
#include "Platform/user/AtlWindow.h"
#include "Platform/user/User.h"

namespace {

class Window : public ATL::CWindowImpl<Window, ATL::CWindow, ATL::CWinTraits<0, 0>> {
 public:
  DECLARE_WND_CLASS_EX(L"__Tessel__", 0, COLOR_WINDOW + 1)
  BOOL ProcessWindowMessage(HWND, UINT message, WPARAM, LPARAM lParam, LRESULT& result, DWORD) override {
    if (message != WM_COPYDATA) return FALSE;
    std::printf("%lu\n", static_cast<unsigned long>(reinterpret_cast<const COPYDATASTRUCT*>(lParam)->dwData));
    std::fflush(stdout);
    result = 1;
    return TRUE;
  }
};

}  // namespace

int main(int argc, char** argv) {
  setlocale(LC_ALL, "C.UTF-8");
  Window window;
  if (argc > 1 && std::strcmp(argv[1], "--hold") == 0 && !window.Create(nullptr, RECT{0, 0, 0, 0}, L"__Tessel__"))
    return 1;
  std::printf("up\n");
  std::fflush(stdout);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  return 0;
}
