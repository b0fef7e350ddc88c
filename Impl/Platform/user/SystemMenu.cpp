#include <map>
#include <mutex>

#include "Platform/user/Menus.h"
#include "Platform/user/MessageQueue.h"
#include "Platform/user/Messages.h"
#include "Platform/user/Window.h"
#include "Platform/user/WindowState.h"

namespace {

std::mutex g_lock;
std::map<HWND, HMENU> g_menus;

HMENU MakeSystemMenu(HWND window) {
  const LONG style = GetWindowLongW(window, GWL_STYLE);
  HMENU menu = CreatePopupMenu();
  if (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) AppendMenuW(menu, MF_STRING, SC_RESTORE, L"Restore");
  if (style & WS_MINIMIZEBOX) AppendMenuW(menu, MF_STRING, SC_MINIMIZE, L"Minimize");
  if (style & WS_MAXIMIZEBOX) AppendMenuW(menu, MF_STRING, SC_MAXIMIZE, L"Maximize");
  if (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING, SC_CLOSE, L"Close");
  return menu;
}

// Menus of windows that are gone go on the next call.
void DropDeadLocked() {
  for (auto it = g_menus.begin(); it != g_menus.end();) {
    if (IsWindow(it->first)) {
      ++it;
      continue;
    }
    DestroyMenu(it->second);
    it = g_menus.erase(it);
  }
}

}  // namespace

HMENU GetSystemMenu(HWND window, BOOL revert) {
  std::lock_guard<std::mutex> guard(g_lock);
  DropDeadLocked();
  if (!IsWindow(window)) return nullptr;
  auto it = g_menus.find(window);
  if (revert) {
    if (it != g_menus.end()) {
      DestroyMenu(it->second);
      g_menus.erase(it);
    }
    return nullptr;
  }
  if (it != g_menus.end()) return it->second;
  return g_menus[window] = MakeSystemMenu(window);
}

namespace Platform {

void TrackSystemMenu(HWND window, POINT screen) {
  HMENU menu = GetSystemMenu(window, FALSE);
  if (!menu) return;
  const bool iconic = IsIconic(window), zoomed = IsZoomed(window);
  EnableMenuItem(menu, SC_RESTORE, MF_BYCOMMAND | (iconic || zoomed ? MF_ENABLED : MF_GRAYED));
  EnableMenuItem(menu, SC_MINIMIZE, MF_BYCOMMAND | (iconic ? MF_GRAYED : MF_ENABLED));
  EnableMenuItem(menu, SC_MAXIMIZE, MF_BYCOMMAND | (zoomed ? MF_GRAYED : MF_ENABLED));
  const UINT chosen = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD, screen.x, screen.y, 0, window, nullptr));
  if (chosen) SendMessageW(window, WM_SYSCOMMAND, chosen, MAKELPARAM(screen.x, screen.y));
}

}  // namespace Platform
