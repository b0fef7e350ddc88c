#include "Platform/office/SlideWindows.h"

#include <cairo.h>

#include <algorithm>

#include "Platform/kernel/CodePages.h"
#include "Platform/office/PowerPoint.h"
#include "Platform/user/User.h"

namespace Platform {
namespace office {
namespace {

struct Surround {
  double red, green, blue;
};
const Surround kShowSurround{0, 0, 0};
const Surround kDocumentSurround{0.82, 0.83, 0.85};

// A window's own: its deck's slides, whether it follows the show, what lies around the slide, and
// the picture it painted last, kept decoded so that a repaint of the same slide reads no file.
struct SlideWindow {
  std::shared_ptr<const ShownSlides> slides;
  bool followsShow = true;
  Surround surround;
  std::wstring painted;
  cairo_surface_t* picture = nullptr;

  ~SlideWindow() {
    if (picture) cairo_surface_destroy(picture);
  }
  cairo_surface_t* Picture() {
    const LONG current = followsShow ? slides->current.load() : 1;
    if (current < 1 || current > static_cast<LONG>(slides->pictures.size())) return nullptr;
    const std::wstring& path = slides->pictures[current - 1];
    if (path != painted || !picture) {
      if (picture) cairo_surface_destroy(picture);
      picture = cairo_image_surface_create_from_png(WideToUtf8(path).c_str());
      painted = path;
    }
    return cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS ? picture : nullptr;
  }
};

void Paint(HWND window, SlideWindow& self) {
  cairo_t* cr = PaintContext();
  if (!cr) return;
  RECT client{};
  GetClientRect(window, &client);
  cairo_save(cr);
  cairo_set_source_rgb(cr, self.surround.red, self.surround.green, self.surround.blue);
  cairo_paint(cr);
  cairo_surface_t* picture = self.Picture();
  const int width = picture ? cairo_image_surface_get_width(picture) : 0;
  const int height = picture ? cairo_image_surface_get_height(picture) : 0;
  if (width > 0 && height > 0 && client.right > 0 && client.bottom > 0) {
    // The whole slide, as large as the window lets it be, in the middle; a side that falls short of
    // the window by less than a pixel is stretched to it rather than edged with a hairline.
    const double scale = std::min(static_cast<double>(client.right) / width, static_cast<double>(client.bottom) / height);
    const double across = client.right - width * scale < 1 ? static_cast<double>(client.right) / width : scale;
    const double down = client.bottom - height * scale < 1 ? static_cast<double>(client.bottom) / height : scale;
    cairo_translate(cr, (client.right - width * across) / 2, (client.bottom - height * down) / 2);
    cairo_scale(cr, across, down);
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

LRESULT CALLBACK SlideWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    // The window takes its data from the creator's hands.
    auto* made = static_cast<std::unique_ptr<SlideWindow>*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(made->release()));
  }
  auto* self = reinterpret_cast<SlideWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case WM_PAINT:
      if (self) Paint(window, *self);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_NCDESTROY:
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      delete self;
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

bool RegisterSlideClass(const wchar_t* name) {
  WNDCLASSEXW info{};
  info.cbSize = sizeof info;
  info.lpfnWndProc = &SlideWindowProc;
  info.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  info.lpszClassName = name;
  return RegisterClassExW(&info) != 0;
}

bool RegisterClasses() {
  static const bool registered = RegisterSlideClass(kSlideShowWindowClass) && RegisterSlideClass(kDocumentWindowClass);
  return registered;
}

HWND Create(const wchar_t* windowClass, const std::wstring& title, DWORD style, const RECT& place, HWND parent,
            std::shared_ptr<const ShownSlides> slides, bool followsShow) {
  if (!RegisterClasses() || !slides) return nullptr;
  auto made = std::make_unique<SlideWindow>();
  made->slides = std::move(slides);
  made->followsShow = followsShow;
  made->surround = followsShow ? kShowSurround : kDocumentSurround;
  return CreateWindowExW(0, windowClass, title.c_str(), style, place.left, place.top, place.right - place.left,
                         place.bottom - place.top, parent, nullptr, nullptr, &made);
}

}  // namespace

HWND CreateSlideShowWindow(std::shared_ptr<const ShownSlides> slides, const std::wstring& title) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
  return Create(kSlideShowWindowClass, title, WS_POPUP | WS_VISIBLE, monitor.rcMonitor, nullptr, std::move(slides),
                true);
}

HWND CreateDocumentWindow(HWND parent, const RECT& place, std::shared_ptr<const ShownSlides> slides) {
  if (!parent) return nullptr;
  return Create(kDocumentWindowClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, place, parent, std::move(slides),
                false);
}

}  // namespace office
}  // namespace Platform
