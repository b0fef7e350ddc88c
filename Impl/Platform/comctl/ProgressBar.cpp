// The progress bar: a rounded track on the theme, filled from the left as far as the position
// stands in the range.
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "Platform/comctl/ProgressBar.h"
#include "Platform/user/Paint.h"
#include "Platform/user/User.h"

namespace Platform {
namespace {

const wchar_t kStateProp[] = L"Platform.Progress";

struct Progress {
  int low = 0;
  int high = 100;
  int position = 0;
};

struct Palette {
  COLORREF track, border, fill;
};

const Palette& Colours() {
  static const Palette screen{RGB(0xee, 0xf1, 0xf5), RGB(0xc8, 0xcf, 0xd9), RGB(0x25, 0x63, 0xc9)};
  static const Palette contrast{RGB(0, 0, 0), RGB(0xff, 0xff, 0xff), RGB(0x00, 0xff, 0xff)};
  HIGHCONTRASTW state{sizeof(HIGHCONTRASTW), 0, nullptr};
  SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof state, &state, 0);
  return (state.dwFlags & HCF_HIGHCONTRASTON) ? contrast : screen;
}

void SetColour(cairo_t* cr, COLORREF c) {
  cairo_set_source_rgb(cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0);
}

void Bar(cairo_t* cr, double x, double y, double w, double h) {
  const double r = std::min(h / 2, w / 2);
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, M_PI / 2);
  cairo_arc(cr, x + r, y + r, r, M_PI / 2, 3 * M_PI / 2);
  cairo_close_path(cr);
}

Progress& StateOf(HWND window) { return *static_cast<Progress*>(GetPropW(window, kStateProp)); }

void Paint(HWND window, cairo_t* cr) {
  const Progress& p = StateOf(window);
  const Palette& c = Colours();
  RECT client{};
  GetClientRect(window, &client);
  Bar(cr, 0.5, 0.5, client.right - 1, client.bottom - 1);
  SetColour(cr, c.track);
  cairo_fill_preserve(cr);
  SetColour(cr, c.border);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  const double share = p.high > p.low ? static_cast<double>(p.position - p.low) / (p.high - p.low) : 0;
  const double width = (client.right - 2) * share;
  if (width < 1) return;
  Bar(cr, 1, 1, std::max(width, static_cast<double>(client.bottom - 2)), client.bottom - 2);
  SetColour(cr, c.fill);
  cairo_fill(cr);
}

LRESULT CALLBACK ProgressProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      SetPropW(window, kStateProp, new Progress);
      return 0;
    case WM_NCDESTROY:
      delete static_cast<Progress*>(RemovePropW(window, kStateProp));
      break;
    case WM_PAINT:
      if (cairo_t* cr = PaintContext()) Paint(window, cr);
      return 0;
    case PBM_SETRANGE32: {
      Progress& p = StateOf(window);
      const LRESULT previous = MAKELPARAM(p.low, p.high);
      p.low = static_cast<int>(wParam);
      p.high = static_cast<int>(lParam);
      p.position = std::clamp(p.position, p.low, std::max(p.low, p.high));
      InvalidateRect(window, nullptr, TRUE);
      return previous;
    }
    case PBM_SETPOS: {
      Progress& p = StateOf(window);
      const int previous = p.position;
      p.position = std::clamp(static_cast<int>(wParam), p.low, std::max(p.low, p.high));
      InvalidateRect(window, nullptr, TRUE);
      return previous;
    }
    case PBM_GETPOS:
      return StateOf(window).position;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

ATOM RegisterProgressClass() {
  static const ATOM atom = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &ProgressProc;
    wc.lpszClassName = PROGRESS_CLASSW;
    return RegisterClassExW(&wc);
  }();
  return atom;
}

}  // namespace Platform
