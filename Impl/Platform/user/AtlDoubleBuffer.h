// The window library's double-buffered painting: the derived class draws its whole client area
// in DoPaint (HDC) on a memory context, which is then copied to the window in one go; the
// background is never erased, so nothing flickers. The derived class offers its messages to
// ProcessDoubleBufferMessage first.
#pragma once

#include "Platform/user/Messages.h"
#include "Platform/user/Paint.h"

namespace WTL {

template <class T>
class CDoubleBufferImpl {
 public:
  BOOL ProcessDoubleBufferMessage(HWND window, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
    switch (message) {
      case WM_ERASEBKGND:
        result = 1;
        return TRUE;
      case WM_PAINT:
      case WM_PRINTCLIENT:
        Platform::PaintDoubleBuffered(window, message == WM_PRINTCLIENT ? reinterpret_cast<HDC>(wParam) : nullptr,
                                      &CDoubleBufferImpl::Paint, this);
        result = 0;
        return TRUE;
    }
    return FALSE;
  }

 protected:
  ~CDoubleBufferImpl() = default;

 private:
  static void Paint(void* object, HDC dc) {
    static_cast<T*>(static_cast<CDoubleBufferImpl*>(object))->DoPaint(dc);
  }
};

}  // namespace WTL
