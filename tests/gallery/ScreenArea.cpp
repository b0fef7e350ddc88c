// A part of the screen as a picture: the desktop behind, the windows given painted at their
// places as they stood when it was made (a stack of pop-ups is several windows).
#include <cairo.h>

#include <map>
#include <utility>
#include <vector>

#include "Gallery.h"
#include "Platform/user/Paint.h"
#include "Platform/user/User.h"

namespace Gallery {
namespace {

struct Layer {
  POINT at;
  cairo_surface_t* picture;
};

std::map<HWND, std::vector<Layer>>& Areas() {
  static std::map<HWND, std::vector<Layer>> areas;
  return areas;
}

LRESULT CALLBACK AreaProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    if (cairo_t* cr = Platform::PaintContext()) {
      cairo_set_source_rgb(cr, 0x3b / 255.0, 0x58 / 255.0, 0x73 / 255.0);  // a plain desktop
      cairo_paint(cr);
      for (const Layer& layer : Areas()[window]) {
        cairo_set_source_surface(cr, layer.picture, layer.at.x, layer.at.y);
        cairo_paint(cr);
      }
    }
    return 0;
  }
  if (message == WM_NCDESTROY) {
    for (const Layer& layer : Areas()[window]) cairo_surface_destroy(layer.picture);
    Areas().erase(window);
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

HWND OpenScreenArea(const RECT& area, const std::vector<HWND>& windows) {
  static const bool registered = [] {
    WNDCLASSEXW type{};
    type.cbSize = sizeof type;
    type.lpfnWndProc = &AreaProc;
    type.lpszClassName = L"GalleryScreenArea";
    return RegisterClassExW(&type) != 0;
  }();
  if (!registered) return nullptr;
  HWND shown = CreateWindowExW(0, L"GalleryScreenArea", L"", WS_POPUP, 0, 0, area.right - area.left,
                               area.bottom - area.top, nullptr, nullptr, nullptr, nullptr);
  if (!shown) return nullptr;
  for (HWND window : windows) {
    RECT rect{};
    if (!GetWindowRect(window, &rect)) continue;
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, rect.right - rect.left, rect.bottom - rect.top);
    cairo_t* cr = cairo_create(picture);
    Platform::PaintWindow(window, cr);
    cairo_destroy(cr);
    Areas()[shown].push_back({POINT{rect.left - area.left, rect.top - area.top}, picture});
  }
  return shown;
}

}  // namespace Gallery
