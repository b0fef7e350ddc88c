// The window library's double-buffered painting: the window draws into a memory context the size
// of the update rectangle (in client coordinates, through the viewport origin), which is then
// copied to the window in one piece, and the background is never erased on its own. WM_PRINTCLIENT
// paints the whole client area into the context it brings the same way.
#pragma once

#include "Platform/gdi/Drawing.h"
#include "Platform/user/AtlWindow.h"
#include "Platform/user/Paint.h"
#include "Platform/user/WindowState.h"

namespace WTL {

template <class T>
class CDoubleBufferImpl {
 public:
  // The derived window's map hands its messages here first; TRUE when one was handled.
  BOOL ProcessDoubleBufferMessage(HWND window, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
    switch (message) {
      case WM_ERASEBKGND:
        result = 1;
        return TRUE;
      case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window, &paint);
        if (dc) PaintThrough(dc, paint.rcPaint);
        EndPaint(window, &paint);
        result = 0;
        return TRUE;
      }
      case WM_PRINTCLIENT: {
        RECT client{};
        GetClientRect(window, &client);
        PaintThrough(reinterpret_cast<HDC>(wParam), client);
        result = 0;
        return TRUE;
      }
      default:
        return FALSE;
    }
  }

 private:
  void PaintThrough(HDC target, const RECT& rect) {
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (!target || width <= 0 || height <= 0) return;
    HDC memory = CreateCompatibleDC(target);
    HBITMAP bitmap = CreateCompatibleBitmap(target, width, height);
    if (memory && bitmap) {
      HGDIOBJ old = SelectObject(memory, reinterpret_cast<HGDIOBJ>(bitmap));
      SetViewportOrgEx(memory, -rect.left, -rect.top, nullptr);
      static_cast<T*>(this)->DoPaint(memory);
      BitBlt(target, rect.left, rect.top, width, height, memory, 0, 0, SRCCOPY);
      SelectObject(memory, old);
    }
    if (bitmap) DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
    if (memory) DeleteDC(memory);
  }
};

template <class T, class TBase = ATL::CWindow, class TWinTraits = ATL::CControlWinTraits>
class CDoubleBufferWindowImpl : public ATL::CWindowImpl<T, TBase, TWinTraits>, public CDoubleBufferImpl<T> {};

}  // namespace WTL
