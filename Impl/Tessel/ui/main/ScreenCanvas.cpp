#include "Tessel/ui/main/ScreenCanvas.h"

#include <algorithm>

#include "Common/LibResource.h"
#include "Platform/gdi/Drawing.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tools.h"

bool CScreenCanvas::AttachWindow(HWND target) {
  GiveBack();
  InvalidateRect(m_hWnd, nullptr, TRUE);
  if (!::IsWindow(target)) return false;
  ::GetWindowRect(target, &placeBefore_);
  CTools::AttachChildWindow(m_hWnd, target);
  // A window the canvas cannot hold (another program's, while the canvas shows on no screen)
  // stays where it was.
  if (::GetParent(target) != m_hWnd) {
    Restore(target, GetWindowLongPtrW(target, GWLP_USERDATA));
    return false;
  }
  attached_ = target;
  PostMessageW(m_hWnd, WM_SIZE, 0, 0);
  return true;
}

// The style the window had before the canvas took it waits in its user data: without it the
// window would stay a child-styled window on the desktop.
void CScreenCanvas::GiveBack() {
  if (!attached_ || !::IsWindow(attached_)) {
    attached_ = nullptr;
    return;
  }
  const LONG_PTR style = GetWindowLongPtrW(attached_, GWLP_USERDATA);
  CTools::AttachChildWindow(nullptr, attached_);
  Restore(attached_, style);
  attached_ = nullptr;
}

void CScreenCanvas::Restore(HWND window, LONG_PTR style) {
  SetWindowLongPtrW(window, GWL_STYLE, style);
  ShowWindow(window, SW_RESTORE);
  const RECT& r = placeBefore_;
  MoveWindow(window, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

void CScreenCanvas::Fit() {
  if (!::IsWindow(attached_)) return;
  ShowWindow(attached_, SW_MAXIMIZE);
  RECT rect{};
  ::GetWindowRect(m_hWnd, &rect);
  SetWindowPos(attached_, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// Drawn off the screen first, so the picture never flickers over the fill.
void CScreenCanvas::OnPaint() {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(m_hWnd, &paint);
  if (!dc) return;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
  HGDIOBJ previous = SelectObject(memory, reinterpret_cast<HGDIOBJ>(bitmap));
  DrawPlaceholder(memory, client);
  BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
  SelectObject(memory, previous);
  DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
  DeleteDC(memory);
  EndPaint(m_hWnd, &paint);
}

void CScreenCanvas::DrawPlaceholder(HDC dc, const RECT& client) {
  HBRUSH fill = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
  FillRect(dc, &client, fill);
  DeleteObject(reinterpret_cast<HGDIOBJ>(fill));
  if (!placeholder_.IsValid()) {
    const CLibResource* library = GetLibResource();
    const CLibResource::Data data = library ? library->LoadFileResource(L"BK_SCREEN.png") : CLibResource::Data{};
    if (data) placeholder_.Decode(static_cast<const BYTE*>(data.bytes), data.size, CXIMAGE_FORMAT_PNG);
  }
  const LONG width = static_cast<LONG>(placeholder_.GetWidth()), height = static_cast<LONG>(placeholder_.GetHeight());
  if (!placeholder_.IsValid() || width <= 0 || height <= 0 || client.right <= 0 || client.bottom <= 0) return;
  // Never enlarged; the aspect ratio kept.
  const double scale = std::min({1.0, static_cast<double>(client.right) / width, static_cast<double>(client.bottom) / height});
  const LONG shownWidth = static_cast<LONG>(width * scale), shownHeight = static_cast<LONG>(height * scale);
  const LONG left = (client.right - shownWidth) / 2, top = (client.bottom - shownHeight) / 2;
  placeholder_.Stretch(dc, RECT{left, top, left + shownWidth, top + shownHeight});
}

BOOL CScreenCanvas::ProcessWindowMessage(HWND, UINT message, WPARAM, LPARAM, LRESULT& result, DWORD mapId) {
  if (mapId != 0) return FALSE;
  result = 0;
  if (message == WM_SIZE) {
    Fit();
    return TRUE;
  }
  // An attached window covers the canvas: only the empty canvas draws.
  if (message == WM_PAINT && !::IsWindow(attached_)) {
    OnPaint();
    return TRUE;
  }
  return FALSE;
}
