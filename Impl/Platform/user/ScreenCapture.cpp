#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>
#include <utility>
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

// What was drawn on the screen lies over it, pixel by pixel, with what showed beneath when it was
// drawn: a pixel drawn back to that leaves the overlay (an outline drawn twice with a mix that is
// its own inverse is gone).
struct Drawn {
  uint32_t beneath;
  uint32_t shown;
};
std::mutex g_drawnLock;
std::map<std::pair<LONG, LONG>, Drawn> g_drawn;  // by (y, x)

uint32_t* Row(cairo_surface_t* surface, int y) {
  return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface));
}

void LayDrawn(cairo_surface_t* surface, const RECT& area) {
  std::lock_guard<std::mutex> guard(g_drawnLock);
  if (g_drawn.empty()) return;
  cairo_surface_flush(surface);
  for (auto it = g_drawn.lower_bound({area.top, area.left}); it != g_drawn.end() && it->first.first < area.bottom; ++it) {
    const LONG x = it->first.second;
    if (x >= area.left && x < area.right) Row(surface, it->first.first - area.top)[x - area.left] = it->second.shown;
  }
  cairo_surface_mark_dirty(surface);
}

cairo_surface_t* Grab(const RECT& area) {
  if (area.right <= area.left || area.bottom <= area.top) return nullptr;
  cairo_surface_t* surface = user::HasXScreen() ? user::GrabXScreen(area) : GrabHeadless(area);
  if (surface) LayDrawn(surface, area);
  return surface;
}

// On an X screen what was drawn shows on it too, over every window, as long as it lies there.
void ShowDrawnLocked() {
  std::vector<user::XScreenPixel> pixels;
  pixels.reserve(g_drawn.size());
  for (const auto& entry : g_drawn) pixels.push_back({entry.first.second, entry.first.first, entry.second.shown});
  user::ShowXOverlay(pixels);
}

void Put(const RECT& area, cairo_surface_t* before, cairo_surface_t* after) {
  const int width = std::min(cairo_image_surface_get_width(before), cairo_image_surface_get_width(after));
  const int height = std::min(cairo_image_surface_get_height(before), cairo_image_surface_get_height(after));
  cairo_surface_flush(before);
  cairo_surface_flush(after);
  std::lock_guard<std::mutex> guard(g_drawnLock);
  for (int y = 0; y < height; ++y) {
    const uint32_t* was = Row(before, y);
    const uint32_t* now = Row(after, y);
    for (int x = 0; x < width; ++x) {
      const uint32_t shown = now[x] & 0xFFFFFF;
      if ((was[x] & 0xFFFFFF) == shown) continue;
      const std::pair<LONG, LONG> at{area.top + y, area.left + x};
      auto found = g_drawn.find(at);
      if (found == g_drawn.end()) {
        g_drawn.emplace(at, Drawn{was[x] & 0xFFFFFF, shown});
      } else if (found->second.beneath == shown) {
        g_drawn.erase(found);
      } else {
        found->second.shown = shown;
      }
    }
  }
  if (user::HasXScreen()) ShowDrawnLocked();
}

// The window system brings the screen with it: a program that has windows can copy the screen.
const bool g_installed = [] {
  SetScreenSource(ScreenSource{&ScreenSize, &Grab, &Put});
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
