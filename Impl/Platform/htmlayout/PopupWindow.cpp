#include "Platform/htmlayout/PopupWindow.h"

#include <algorithm>
#include <mutex>

#include "Platform/htmlayout/Engine.h"
#include "Platform/user/Messages.h"
#include "Platform/user/Paint.h"
#include "Platform/user/SystemSettings.h"
#include "Platform/user/Window.h"
#include "Platform/user/WindowState.h"

namespace Platform {
namespace Html {
namespace {

Engine* EngineOfPopup(HWND window) { return reinterpret_cast<Engine*>(GetWindowLongPtrW(window, GWLP_USERDATA)); }

LRESULT CALLBACK PopupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Engine* engine = EngineOfPopup(window);
  switch (message) {
    case WM_PAINT:
      if (cairo_t* cr = Platform::PaintContext()) {
        if (engine) {
          RECT client{};
          GetClientRect(window, &client);
          engine->PaintPopup(window, cr, client.right, client.bottom);
        }
        return 0;
      }
      break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      if (engine) engine->OnPopupMouse(window, message, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_NCDESTROY:
      if (engine) engine->PopupWindowGone(window);
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

LPCWSTR PopupClass() {
  static const wchar_t kName[] = L"HTMLayoutPopup";
  static std::once_flag registered;
  std::call_once(registered, [] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = &PopupProc;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_WINDOW + 1));
    windowClass.lpszClassName = kName;
    RegisterClassExW(&windowClass);
  });
  return kName;
}

// Keeps [start, start + length) inside [low, high) where it fits, else at `low`.
LONG Within(LONG start, LONG length, LONG low, LONG high) { return std::max(low, std::min(start, high - length)); }

}  // namespace

HWND OpenPopupWindow(Engine* engine, HWND page, const RECT& screen) {
  HWND owner = GetAncestor(page, GA_ROOT);
  HWND window = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, PopupClass(), L"", WS_POPUP,
                                screen.left, screen.top, screen.right - screen.left, screen.bottom - screen.top,
                                owner ? owner : page, nullptr, nullptr, nullptr);
  if (!window) return nullptr;
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(engine));
  ShowWindow(window, SW_SHOWNOACTIVATE);
  SetCapture(window);
  return window;
}

void MovePopupWindow(HWND popup, const RECT& screen) {
  SetWindowPos(popup, nullptr, screen.left, screen.top, screen.right - screen.left, screen.bottom - screen.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(popup, nullptr, FALSE);
}

void ClosePopupWindow(HWND popup, HWND next) {
  if (!popup || !IsWindow(popup)) return;
  SetWindowLongPtrW(popup, GWLP_USERDATA, 0);
  const bool captured = GetCapture() == popup;
  DestroyWindow(popup);
  if (next && IsWindow(next)) {
    SetCapture(next);
  } else if (captured) {
    ReleaseCapture();
  }
}

RECT ScreenRectOf(HWND window) {
  RECT rect{0, 0, 0, 0};
  if (window) GetWindowRect(window, &rect);
  return rect;
}

POINT ClientToScreenPoint(HWND window, POINT point) {
  ClientToScreen(window, &point);
  return point;
}

RECT PopupArea() {
  RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  return area;
}

RECT PlacePopup(const RECT& anchor, SIZE size, bool beside, const RECT& area) {
  LONG x = beside ? anchor.right : anchor.left;
  LONG y = beside ? anchor.top : anchor.bottom;
  if (beside && x + size.cx > area.right && anchor.left - size.cx >= area.left) x = anchor.left - size.cx;
  if (!beside && y + size.cy > area.bottom && anchor.top - size.cy >= area.top) y = anchor.top - size.cy;
  x = Within(x, size.cx, area.left, area.right);
  y = Within(y, size.cy, area.top, area.bottom);
  return RECT{x, y, x + size.cx, y + size.cy};
}

}  // namespace Html
}  // namespace Platform
