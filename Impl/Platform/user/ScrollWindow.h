// The window library's scrolling base: a window whose content (the scroll size) can be larger than
// its client area. It keeps the scroll position within the content, answers the scroll bars'
// requests with line and page steps and the mouse wheel with three lines a notch, and shows a bar
// while the content is larger than the client area on its axis. The derived window tells it the
// client size on WM_SIZE and paints its content shifted by the scroll position.
#pragma once

#include <algorithm>

#include "Platform/user/Messages.h"
#include "Platform/user/ScrollBars.h"
#include "Platform/user/WindowState.h"

namespace WTL {

template <class T>
class CScrollImpl {
 public:
  void SetScrollSize(int cx, int cy, BOOL redraw = TRUE) {
    m_sizeAll = SIZE{std::max(cx, 0), std::max(cy, 0)};
    ApplyBars(redraw);
  }
  void SetScrollLine(int cx, int cy) { m_sizeLine = SIZE{std::max(cx, 1), std::max(cy, 1)}; }
  void SetScrollPage(int cx, int cy) { m_sizePage = SIZE{std::max(cx, 1), std::max(cy, 1)}; }
  void SetClientSize(int cx, int cy) {
    m_sizeClient = SIZE{cx, cy};
    ApplyBars(FALSE);
  }
  void GetScrollOffset(POINT& offset) const { offset = m_ptOffset; }
  void GetScrollSize(SIZE& size) const { size = m_sizeAll; }
  // Kept within the content; the window repaints when the position moved.
  void SetScrollOffset(int x, int y, BOOL redraw = TRUE) {
    const POINT before = m_ptOffset;
    m_ptOffset = POINT{Clamp(x, m_sizeAll.cx, m_sizeClient.cx), Clamp(y, m_sizeAll.cy, m_sizeClient.cy)};
    ApplyBars(FALSE);
    if (redraw && (before.x != m_ptOffset.x || before.y != m_ptOffset.y)) InvalidateRect(Window(), nullptr, FALSE);
  }

  // The derived window's map hands its messages here; TRUE when one was handled.
  BOOL ProcessScrollMessage(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
    switch (message) {
      case WM_HSCROLL:
        Scroll(SB_HORZ, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        break;
      case WM_VSCROLL:
        Scroll(SB_VERT, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        break;
      case WM_MOUSEWHEEL: {
        const int lines = -GET_WHEEL_DELTA_WPARAM(wParam) * kWheelLines / WHEEL_DELTA;
        const bool vertical = m_sizeAll.cy > m_sizeClient.cy || m_sizeAll.cx <= m_sizeClient.cx;
        if (vertical) {
          SetScrollOffset(m_ptOffset.x, m_ptOffset.y + lines * m_sizeLine.cy);
        } else {
          SetScrollOffset(m_ptOffset.x + lines * m_sizeLine.cx, m_ptOffset.y);
        }
        break;
      }
      case WM_SETTINGCHANGE:
        ApplyBars(TRUE);
        break;
      default:
        return FALSE;
    }
    result = 0;
    return TRUE;
  }

 protected:
  POINT m_ptOffset{0, 0};
  SIZE m_sizeAll{0, 0};
  SIZE m_sizeLine{1, 1};
  SIZE m_sizePage{1, 1};
  SIZE m_sizeClient{0, 0};

 private:
  static constexpr int kWheelLines = 3;

  HWND Window() { return static_cast<T*>(this)->m_hWnd; }
  static LONG Clamp(LONG value, LONG content, LONG client) {
    return std::max<LONG>(0, std::min<LONG>(value, std::max<LONG>(content - client, 0)));
  }
  void Scroll(int bar, int request, int thumb) {
    const bool horizontal = bar == SB_HORZ;
    const LONG position = horizontal ? m_ptOffset.x : m_ptOffset.y;
    const LONG line = horizontal ? m_sizeLine.cx : m_sizeLine.cy;
    const LONG page = horizontal ? m_sizePage.cx : m_sizePage.cy;
    const LONG content = horizontal ? m_sizeAll.cx : m_sizeAll.cy;
    LONG next = position;
    switch (request) {
      case SB_LINEUP: next -= line; break;
      case SB_LINEDOWN: next += line; break;
      case SB_PAGEUP: next -= page; break;
      case SB_PAGEDOWN: next += page; break;
      case SB_THUMBPOSITION:
      case SB_THUMBTRACK: next = thumb; break;
      case SB_TOP: next = 0; break;
      case SB_BOTTOM: next = content; break;
      default: return;
    }
    if (horizontal) {
      SetScrollOffset(next, m_ptOffset.y);
    } else {
      SetScrollOffset(m_ptOffset.x, next);
    }
  }
  void ApplyBars(BOOL redraw) {
    m_ptOffset = POINT{Clamp(m_ptOffset.x, m_sizeAll.cx, m_sizeClient.cx),
                       Clamp(m_ptOffset.y, m_sizeAll.cy, m_sizeClient.cy)};
    const HWND window = Window();
    if (!window) return;
    SCROLLINFO horizontal{sizeof(SCROLLINFO), SIF_ALL, 0, std::max<int>(m_sizeAll.cx - 1, 0),
                          static_cast<UINT>(std::max<LONG>(m_sizeClient.cx, 0)), static_cast<int>(m_ptOffset.x), 0};
    SCROLLINFO vertical{sizeof(SCROLLINFO), SIF_ALL, 0, std::max<int>(m_sizeAll.cy - 1, 0),
                        static_cast<UINT>(std::max<LONG>(m_sizeClient.cy, 0)), static_cast<int>(m_ptOffset.y), 0};
    SetScrollInfo(window, SB_HORZ, &horizontal, redraw);
    SetScrollInfo(window, SB_VERT, &vertical, redraw);
    if (redraw) InvalidateRect(window, nullptr, FALSE);
  }
};

}  // namespace WTL
