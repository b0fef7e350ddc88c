#include "Tessel/ui/framework/PageBrowsers.h"

#include "Platform/user/User.h"

namespace PageBrowsers {

namespace {

const UINT kForwardMessage = 895;  // WM_FORWARDMSG
const DWORD kChildVisible = 0x50000000;  // WS_CHILD | WS_VISIBLE

// WM_KEYDOWN to WM_UNICHAR's neighbour 265, and WM_MOUSEMOVE to the extended buttons' messages.
bool IsKeyOrMouse(UINT message) { return (message >= 256 && message <= 265) || (message >= 512 && message <= 525); }

}  // namespace

HWND Create(NVWebCtrl& browser, HWND parent, const wchar_t* url) {
  const RECT rect{CW_USEDEFAULT, CW_USEDEFAULT, 0, 0};
  return browser.Create(parent, rect, url, 0, kChildVisible, 0);
}

BOOL ForwardToFocused(MSG* msg, std::initializer_list<NVWebCtrl*> browsers) {
  if (!msg || !IsKeyOrMouse(msg->message)) return FALSE;
  HWND focus = ::GetFocus();
  const auto inside = [](HWND window, HWND other) { return other && (other == window || ::IsChild(window, other)); };
  for (NVWebCtrl* browser : browsers) {
    HWND window = browser->m_hWnd;
    if (!window) continue;
    // The browser's own widget types what it gets from the display; its window sees the keys.
    if (inside(window, focus) || inside(window, msg->hwnd)) {
      return static_cast<BOOL>(::SendMessageW(window, kForwardMessage, 0, reinterpret_cast<LPARAM>(msg)));
    }
  }
  return FALSE;
}

void DestroyControl(LPNMHL_DESTROY_CONTROL notice, std::initializer_list<NVWebCtrl*> browsers) {
  HWND window = notice->inoutControlHwnd;
  if (!window) return;
  for (NVWebCtrl* browser : browsers) {
    if (browser->m_hWnd != window) continue;
    notice->inoutControlHwnd = nullptr;
    browser->DestroyWindow();
    browser->m_hWnd = nullptr;
    return;
  }
}

}  // namespace PageBrowsers
