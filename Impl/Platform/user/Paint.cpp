#include "Platform/user/Paint.h"

#include <cairo.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Platform/gdi/DeviceSurface.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Threads.h"
#include "Platform/user/MessageQueue.h"
#include "Platform/user/Messages.h"
#include "Platform/user/WindowState.h"
#include "Platform/user/WindowTable.h"

namespace Platform {
namespace {

thread_local cairo_t* t_paint = nullptr;

struct Child {
  HWND handle;
  RECT rect;
  uint64_t zOrder;
};

std::vector<Child> VisibleChildren(HWND window) {
  std::vector<Child> children;
  std::lock_guard<std::mutex> guard(user::TableLock());
  for (auto& entry : user::WindowsLocked()) {
    const user::Window& w = *entry.second;
    if (w.parent == window && w.visible && !w.destroying) children.push_back({w.handle, w.rect, w.zOrder});
  }
  std::stable_sort(children.begin(), children.end(), [](const Child& a, const Child& b) { return a.zOrder < b.zOrder; });
  return children;
}

bool WhiteBackground(HWND window) {
  std::lock_guard<std::mutex> guard(user::TableLock());
  user::Window* w = user::FindLocked(window);
  return w && w->windowClass &&
         w->windowClass->info.hbrBackground == reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_WINDOW + 1));
}

}  // namespace

cairo_t* PaintContext() { return t_paint; }

}  // namespace Platform

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
  RECT client{};
  if (!paint || !GetClientRect(window, &client)) return nullptr;
  *paint = PAINTSTRUCT{};
  paint->rcPaint = client;
  HDC screen = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, std::max<LONG>(client.right, 1), std::max<LONG>(client.bottom, 1));
  DeleteDC(screen);
  if (!dc || !bitmap) {
    if (dc) DeleteDC(dc);
    if (bitmap) DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
    return nullptr;
  }
  SelectObject(dc, reinterpret_cast<HGDIOBJ>(bitmap));
  paint->hdc = dc;
  return dc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
  if (!paint || !paint->hdc) return FALSE;
  cairo_t* cr = Platform::PaintContext();
  if (cr) {
    cairo_save(cr);
    cairo_set_source_surface(cr, Platform::DeviceSurface(paint->hdc), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  return ReleaseDC(window, paint->hdc) == 1;
}

namespace Platform {

void PaintWindow(HWND window, cairo_t* cr) {
  if (user::OwnerThread(window) != GetCurrentThreadId()) return;
  RECT client{};
  GetClientRect(window, &client);
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, client.right, client.bottom);
  cairo_clip(cr);
  if (WhiteBackground(window)) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
  }
  cairo_t* outer = t_paint;
  t_paint = cr;
  SendMessageW(window, WM_PAINT, 0, 0);
  t_paint = outer;
  for (const Child& child : VisibleChildren(window)) {
    cairo_save(cr);
    cairo_translate(cr, child.rect.left, child.rect.top);
    PaintWindow(child.handle, cr);
    cairo_restore(cr);
  }
  cairo_restore(cr);
}

namespace {

// A page is written in strips of this many rows: an image surface holds at most 32767, and a
// strip keeps the memory of a tall page small.
constexpr int kStripRows = 8192;

// Paints rows [top, top + rows) of the window into `surface` (the strip's size, RGB24).
void PaintStrip(HWND window, cairo_surface_t* surface, int top) {
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_translate(cr, 0, -top);
  PaintWindow(window, cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
}

// libpng reports failures by jumping back here, so nothing with a destructor lives in this frame.
bool WriteStrips(FILE* file, HWND window, int width, int height) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  cairo_surface_t* strip = nullptr;
  if (!info || setjmp(png_jmpbuf(png))) {
    if (strip) cairo_surface_destroy(strip);
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Cairo's RGB24 pixels are 32-bit words 0x00RRGGBB.
  if (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__) {
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
  } else {
    png_set_filler(png, 0, PNG_FILLER_BEFORE);
  }
  strip = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, std::min(height, kStripRows));
  for (int top = 0; top < height; top += kStripRows) {
    PaintStrip(window, strip, top);
    unsigned char* data = cairo_image_surface_get_data(strip);
    const int stride = cairo_image_surface_get_stride(strip);
    for (int row = 0; row < std::min(kStripRows, height - top); ++row) png_write_row(png, data + row * stride);
  }
  png_write_end(png, info);
  cairo_surface_destroy(strip);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool RenderWindowToPng(HWND window, const std::wstring& path) {
  RECT client{};
  if (user::OwnerThread(window) != GetCurrentThreadId() || !GetClientRect(window, &client)) return false;
  if (client.right <= 0 || client.bottom <= 0) return false;
  const std::string name = WideToUtf8(path);
  FILE* file = std::fopen(name.c_str(), "wb");
  if (!file) return false;
  const bool written = WriteStrips(file, window, client.right, client.bottom);
  if (std::fclose(file) == 0 && written) return true;
  std::remove(name.c_str());
  return false;
}

}  // namespace Platform
