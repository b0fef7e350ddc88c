#include <cairo.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "Platform/gdi/ScreenSource.h"
#include "Platform/kernel/Threads.h"
#include "Platform/user/Paint.h"
#include "Platform/user/Screen.h"
#include "Platform/user/SystemSettings.h"
#include "Platform/user/UserTypes.h"
#include "Platform/user/WindowTable.h"
#include "Platform/user/XScreen.h"

namespace Platform {
namespace {

// The plain desktop's colour where no picture covers it.
const double kDesktopRed = 0x3a / 255.0, kDesktopGreen = 0x6e / 255.0, kDesktopBlue = 0xa5 / 255.0;

std::mutex g_pictureLock;
cairo_surface_t* g_picture = nullptr;

struct Shown {
  HWND handle;
  RECT rect;
  uint64_t zOrder;
};

// The calling thread's shown top-level windows, bottom first.
std::vector<Shown> ShownTopLevels() {
  std::vector<Shown> shown;
  const DWORD thread = GetCurrentThreadId();
  {
    std::lock_guard<std::mutex> guard(user::TableLock());
    for (auto& entry : user::WindowsLocked()) {
      const user::Window& w = *entry.second;
      if (!w.parent && !w.remote && w.visible && !w.minimized && !w.destroying && w.threadId == thread) {
        shown.push_back({w.handle, w.rect, w.zOrder});
      }
    }
  }
  std::stable_sort(shown.begin(), shown.end(), [](const Shown& a, const Shown& b) { return a.zOrder < b.zOrder; });
  return shown;
}

void PaintDesktop(cairo_t* cr) {
  cairo_set_source_rgb(cr, kDesktopRed, kDesktopGreen, kDesktopBlue);
  cairo_paint(cr);
  std::lock_guard<std::mutex> guard(g_pictureLock);
  if (!g_picture) return;
  cairo_set_source_surface(cr, g_picture, 0, 0);
  cairo_paint(cr);
}

cairo_surface_t* GrabHeadless(const RECT& area) {
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, area.right - area.left, area.bottom - area.top);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  cairo_t* cr = cairo_create(surface);
  cairo_translate(cr, -area.left, -area.top);
  PaintDesktop(cr);
  for (const Shown& window : ShownTopLevels()) {
    cairo_save(cr);
    cairo_translate(cr, window.rect.left, window.rect.top);
    PaintWindow(window.handle, cr);
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  return surface;
}

SIZE ScreenSize() { return SIZE{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

cairo_surface_t* Grab(const RECT& area) {
  if (area.right <= area.left || area.bottom <= area.top) return nullptr;
  return user::HasXScreen() ? user::GrabXScreen(area) : GrabHeadless(area);
}

// The window system brings the screen with it: a program that has windows can copy the screen.
const bool g_installed = [] {
  SetScreenSource(ScreenSource{&ScreenSize, &Grab});
  return true;
}();

}  // namespace

}  // namespace Platform

HWND GetDesktopWindow() { return Platform::user::DesktopWindow(); }

namespace Platform {

void SetDesktopPicture(HBITMAP picture) {
  cairo_surface_t* copy = nullptr;
  if (cairo_surface_t* source = BitmapSurface(picture)) {
    copy = cairo_image_surface_create(CAIRO_FORMAT_RGB24, cairo_image_surface_get_width(source),
                                      cairo_image_surface_get_height(source));
    cairo_t* cr = cairo_create(copy);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
  }
  std::lock_guard<std::mutex> guard(g_pictureLock);
  if (g_picture) cairo_surface_destroy(g_picture);
  g_picture = copy;
}

}  // namespace Platform
