#include <cairo.h>

#include "Platform/gdi/DeviceSurface.h"
#include "Platform/kernel/LastError.h"
#include "Platform/user/Paint.h"
#include "Platform/user/SystemSettings.h"
#include "Platform/user/WindowState.h"

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  const auto index = reinterpret_cast<intptr_t>(brush) - 1;
  cairo_surface_t* surface = Platform::DeviceSurface(dc);
  if (!surface || !rect || index < 0 || index > 30) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (rect->right <= rect->left || rect->bottom <= rect->top) return 1;
  const DWORD colour = GetSysColor(static_cast<int>(index));
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, (colour & 0xff) / 255.0, ((colour >> 8) & 0xff) / 255.0, ((colour >> 16) & 0xff) / 255.0);
  cairo_rectangle(cr, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
  cairo_fill(cr);
  cairo_destroy(cr);
  return 1;
}

namespace Platform {

void PaintDoubleBuffered(HWND window, HDC printTarget, DoubleBufferPaint paint, void* object) {
  RECT client{};
  GetClientRect(window, &client);
  cairo_t* cr = PaintContext();
  if (client.right <= 0 || client.bottom <= 0 || (!cr && !printTarget)) return;
  HDC memory = CreateCompatibleDC(nullptr);
  HDC screen = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
  DeleteDC(screen);
  HGDIOBJ previous = SelectObject(memory, reinterpret_cast<HGDIOBJ>(bitmap));
  paint(object, memory);
  if (printTarget) {
    BitBlt(printTarget, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
  } else if (cairo_surface_t* drawn = DeviceSurface(memory)) {
    cairo_surface_flush(drawn);
    cairo_save(cr);
    cairo_set_source_surface(cr, drawn, 0, 0);
    cairo_rectangle(cr, 0, 0, client.right, client.bottom);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  SelectObject(memory, previous);
  DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
  DeleteDC(memory);
}

}  // namespace Platform
