#include "GalleryCaption.h"

#include <cairo.h>

#include <cstdlib>
#include <string>

#include "Common/LibResource.h"
#include "Platform/user/User.h"

namespace Gallery {

Gdiplus::Color ThemeColour(const char* selector, const char* property, Gdiplus::Color fallback) {
  const CLibResource::Data sheet = GetLibResource() ? GetLibResource()->LoadFileResource(L"theme.css") : CLibResource::Data();
  if (!sheet) return fallback;
  const std::string css(reinterpret_cast<const char*>(sheet.bytes), sheet.size);
  const size_t rule = css.find(std::string("\n") + selector + " {");
  const size_t end = rule == std::string::npos ? rule : css.find('}', rule);
  const size_t at = rule == std::string::npos ? rule : css.find(std::string(" ") + property + ": #", rule);
  if (at == std::string::npos || at > end) return fallback;
  const unsigned long rgb = std::strtoul(css.c_str() + at + std::string(property).size() + 4, nullptr, 16);
  return Gdiplus::Color(255, static_cast<BYTE>(rgb >> 16), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb));
}

std::vector<uint32_t> CaptionPixels(int width, int height, const wchar_t* title) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(width, height, 1, 32, nullptr);
  SelectObject(dc, reinterpret_cast<HGDIOBJ>(bitmap));
  {
    Gdiplus::Graphics g(dc);
    g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
    const Gdiplus::SolidBrush bar{ThemeColour(".caption", "background-color", Gdiplus::Color(255, 0x23, 0x46, 0x6f))};
    g.FillRectangle(&bar, 0, 0, width, height);
    const Gdiplus::Font font(L"Noto Sans", 9, Gdiplus::FontStyleBold, Gdiplus::UnitPoint);
    const Gdiplus::SolidBrush text{ThemeColour(".caption", "color", Gdiplus::Color(255, 255, 255, 255))};
    g.DrawString(title, -1, &font, Gdiplus::RectF(10, 7, width - 20.0f, 20), nullptr, &text);
  }
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
  DeleteDC(dc);
  DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
  return pixels;
}

void PaintPixels(const std::vector<uint32_t>& pixels, int width, int height, int x, int y) {
  cairo_t* cr = Platform::PaintContext();
  if (!cr || pixels.empty()) return;
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(pixels.data())), CAIRO_FORMAT_RGB24, width, height,
      width * 4);
  cairo_set_source_surface(cr, surface, x, y);
  cairo_paint(cr);
  cairo_surface_destroy(surface);
}

}  // namespace Gallery
