// The second process of the cross-process tests: one top-level window that answers as
// PeerProtocol.h says. It runs until it is killed.
#include <unistd.h>

#include <clocale>

#include "PeerProtocol.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/user/User.h"

namespace {

LRESULT OnCopyData(HWND window, HWND sender, const COPYDATASTRUCT* copy) {
  const Platform::MessageOrigin origin = Platform::CurrentMessageOrigin();
  if (!origin.otherProcess || origin.userId != geteuid() || origin.processId != static_cast<DWORD>(getppid())) {
    return 0;
  }
  if (copy->dwData == UserPeer::kEcho && sender) {
    COPYDATASTRUCT back{copy->dwData, copy->cbData, copy->lpData};
    SendMessageW(sender, WM_COPYDATA, reinterpret_cast<WPARAM>(window), reinterpret_cast<LPARAM>(&back));
  }
  return static_cast<LRESULT>(UserPeer::Fingerprint(copy->lpData, copy->cbData));
}

LRESULT CALLBACK PeerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case UserPeer::kPing:
      PostMessageW(FindWindowW(UserPeer::kTestClass, nullptr), UserPeer::kPong, wParam, lParam);
      return 0;
    case UserPeer::kAdd:
      return static_cast<LRESULT>(wParam) + lParam;
    case UserPeer::kCloseWindow:
      DestroyWindow(window);
      return 0;
    case WM_COPYDATA:
      return OnCopyData(window, reinterpret_cast<HWND>(wParam), reinterpret_cast<const COPYDATASTRUCT*>(lParam));
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int main() {
  setlocale(LC_ALL, "C.UTF-8");
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = PeerProc;
  wc.lpszClassName = UserPeer::kPeerClass;
  RegisterClassExW(&wc);
  HWND window = CreateWindowExW(0x40100, UserPeer::kPeerClass, UserPeer::kPeerTitle, 0x06CF0000, 0, 0, 0, 0,
                                nullptr, nullptr, nullptr, nullptr);
  if (!window) return 1;
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  return 0;
}
