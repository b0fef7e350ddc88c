#include "Platform/htmlayout/WindowLink.h"

#include "Platform/htmlayout/WindowApi.h"
#include "Platform/kernel/Threads.h"
#include "Platform/user/MessageQueue.h"
#include "Platform/user/Window.h"
#include "Platform/user/WindowState.h"

namespace Platform {
namespace Html {

LRESULT NotifyParent(HWND window, NMHDR& header) {
  HWND parent = window ? GetParent(window) : nullptr;
  return parent ? SendMessageW(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header)) : 0;
}

UINT_PTR ControlIdOf(HWND window) { return window ? static_cast<UINT_PTR>(GetDlgCtrlID(window)) : 0; }

LRESULT SendToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return IsWindow(window) ? SendMessageW(window, message, wParam, lParam) : 0;
}

void PlaceControl(HWND control, const RECT& rect) {
  MoveWindow(control, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

void ShowControl(HWND control, bool shown) { ShowWindow(control, shown ? SW_SHOWNA : SW_HIDE); }

void DestroyControlWindow(HWND control) {
  if (IsWindow(control)) DestroyWindow(control);
}

SIZE ClientSize(HWND window) {
  RECT client{0, 0, 0, 0};
  if (window) GetClientRect(window, &client);
  return SIZE{client.right - client.left, client.bottom - client.top};
}

bool OwnedHere(HWND window) { return GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId(); }

void Repaint(HWND window) {
  if (window) InvalidateRect(window, nullptr, FALSE);
}

void WakeForPosted(HWND window) {
  if (window) PostMessageW(window, PostedEventsMessage(), 0, 0);
}

}  // namespace Html
}  // namespace Platform
