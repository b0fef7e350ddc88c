// The page's painting and its snapshot: background or page image, grid, axes, selection box,
// shapes, rubber band and teacher's pointer, in that order.
#include <cmath>
#include <cstdio>

#include "Common/Paths.h"
#include "Platform/gdiplus/GdiPlus.h"
#include "Platform/kernel/Files.h"
#include "Tessel/kivoshare_draw/Geometry.h"
#include "Tessel/kivoshare_draw/WhiteboardPage.h"

namespace {

Gdiplus::Color Opaque(COLORREF c) { return Gdiplus::Color(255, GetRValue(c), GetGValue(c), GetBValue(c)); }

RECT Shifted(const RECT& r, POINT scroll) {
  return RECT{r.left - scroll.x, r.top - scroll.y, r.right - scroll.x, r.bottom - scroll.y};
}

void Label(Gdiplus::Graphics& g, const wchar_t* text, int x, int y) {
  Gdiplus::Font font(L"Arial", 12.0f, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
  Gdiplus::SolidBrush red(Gdiplus::Color(255, 255, 0, 0));
  g.DrawString(text, -1, &font, Gdiplus::RectF(static_cast<float>(x), static_cast<float>(y), 0, 0), nullptr, &red);
}

// The first multiple of the step from `origin` at or after `from`.
int FirstLine(int origin, int from, int step) {
  const int k = static_cast<int>(std::ceil(static_cast<double>(from - origin) / step));
  return origin + k * step;
}

bool PngEncoder(Gdiplus::CLSID* clsid) {
  UINT count = 0, size = 0;
  if (Gdiplus::GetImageEncodersSize(&count, &size) != Gdiplus::Ok || count == 0) return false;
  std::vector<Gdiplus::ImageCodecInfo> encoders(count);
  if (Gdiplus::GetImageEncoders(count, size, encoders.data()) != Gdiplus::Ok) return false;
  for (const Gdiplus::ImageCodecInfo& encoder : encoders) {
    if (std::wstring(encoder.MimeType) == L"image/png") {
      *clsid = encoder.Clsid;
      return true;
    }
  }
  return false;
}

}  // namespace

void CWhiteboardPage::DoPaint(HDC dc) { PaintSequence(dc, ClientRect(), m_ptOffset, page_area_); }

void CWhiteboardPage::PaintSequence(HDC dc, const RECT& client, POINT scroll, const RECT& area) {
  const bool empty = area.right <= area.left || area.bottom <= area.top;
  const RECT shown = Shifted(area, scroll);
  {
    Gdiplus::Graphics g(dc);
    Gdiplus::SolidBrush back(empty ? Gdiplus::Color(255, 255, 255, 255) : Gdiplus::Color(255, 128, 128, 128));
    g.FillRectangle(&back, client.left, client.top, client.right - client.left, client.bottom - client.top);
    if (empty) return;
    const int width = shown.right - shown.left, height = shown.bottom - shown.top;
    bool drawn = false;
    if (!image_on_show_.empty() && GetFileLength(image_on_show_.c_str()) > 0) {
      Gdiplus::Image image(image_on_show_.c_str());
      if (image.GetLastStatus() == Gdiplus::Ok) {
        g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
        drawn = g.DrawImage(&image, shown.left, shown.top, width, height) == Gdiplus::Ok;
      }
    }
    if (!drawn) {
      Gdiplus::SolidBrush page(Opaque(background_));
      g.FillRectangle(&page, shown.left, shown.top, width, height);
    }
  }
  if (grid_shown_) PaintGrid(dc, scroll, area);
  PaintAxes(dc, scroll, area);
  if (box_.active) PaintSelectionBox(dc, scroll);
  for (const ShapePtr& shape : Shapes()) shape->draw(dc, scroll.x, scroll.y);
  if (drawing_shape_) drawing_shape_->draw(dc, scroll.x, scroll.y);
  if (band_active_) PaintRubberBand(dc);
  if (pointer_mode_) DrawPointer(dc, scroll);
}

void CWhiteboardPage::PaintGrid(HDC dc, POINT scroll, const RECT& area) {
  Gdiplus::Graphics g(dc);
  Gdiplus::Pen pen(Gdiplus::Color(255, 128, 128, 128), 1.0f);
  pen.SetDashStyle(Gdiplus::DashStyleDot);
  const POINT origin = DRAW_SHAPE::to_pixel(area, origin_x_, origin_y_);
  constexpr int kStep = 30;
  for (int x = FirstLine(origin.x, area.left, kStep); x <= area.right; x += kStep) {
    g.DrawLine(&pen, x - scroll.x, area.top - scroll.y, x - scroll.x, area.bottom - scroll.y);
  }
  for (int y = FirstLine(origin.y, area.top, kStep); y <= area.bottom; y += kStep) {
    g.DrawLine(&pen, area.left - scroll.x, y - scroll.y, area.right - scroll.x, y - scroll.y);
  }
}

void CWhiteboardPage::PaintAxes(HDC dc, POINT scroll, const RECT& area) {
  if (!x_axis_shown_ && !y_axis_shown_) return;
  Gdiplus::Graphics g(dc);
  Gdiplus::Pen pen(Gdiplus::Color(255, 255, 0, 0), 1.0f);
  Gdiplus::SolidBrush red(Gdiplus::Color(255, 255, 0, 0));
  const RECT a = Shifted(area, scroll);
  const POINT origin = DRAW_SHAPE::to_pixel(area, origin_x_, origin_y_);
  const int x = origin.x - scroll.x;
  const int y = origin.y - scroll.y;
  if (x_axis_shown_) {
    g.DrawLine(&pen, a.left, y, a.right, y);
    const Gdiplus::Point head[3] = {{a.right, y}, {a.right - 10, y - 5}, {a.right - 10, y + 5}};
    g.FillPolygon(&red, head, 3);
    Label(g, L"O", x - 15, y + 5);
    Label(g, L"X", a.right - 20, y + 5);
  }
  if (y_axis_shown_) {
    g.DrawLine(&pen, x, a.top, x, a.bottom);
    const Gdiplus::Point head[3] = {{x, a.top}, {x - 5, a.top + 10}, {x + 5, a.top + 10}};
    g.FillPolygon(&red, head, 3);
    Label(g, L"O", x - 15, y + 5);
    Label(g, L"Y", x + 15, a.top + 5);
  }
}

void CWhiteboardPage::PaintRubberBand(HDC dc) {
  Gdiplus::Graphics g(dc);
  Gdiplus::Pen pen(Gdiplus::Color(255, 0x7F, 0x7F, 0x7F), 1.0f);
  pen.SetDashStyle(Gdiplus::DashStyleDash);
  const int left = std::min(press_.x, current_.x), top = std::min(press_.y, current_.y);
  g.DrawRectangle(&pen, left, top, std::abs(current_.x - press_.x), std::abs(current_.y - press_.y));
}

bool CWhiteboardPage::Snapshot(const std::wstring& path) {
  const RECT client = ClientRect();
  const int width = std::max<int>(client.right, page_area_.right - page_area_.left);
  const int height = std::max<int>(client.bottom, page_area_.bottom - page_area_.top);
  if (width <= 0 || height <= 0) return false;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(width, height, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(bitmap));
  // The shapes keep their fractions: laid out on the picture's area for the rendering, then back.
  const RECT area = page_area_;
  page_area_ = RECT{0, 0, width, height};
  for (const ShapePtr& shape : Shapes()) shape->update_layout();
  PaintSequence(dc, RECT{0, 0, width, height}, POINT{0, 0}, page_area_);
  page_area_ = area;
  for (const ShapePtr& shape : Shapes()) shape->update_layout();
  Gdiplus::Bitmap picture(width, height);
  {
    Gdiplus::Graphics g(&picture);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        picture.SetPixel(x, y, Gdiplus::Color(0xFF000000u | (pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFF)));
      }
    }
  }
  SelectObject(dc, old);
  DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
  DeleteDC(dc);
  Gdiplus::CLSID png{};
  if (!PngEncoder(&png)) return false;
  ULONG quality = 50;
  Gdiplus::EncoderParameters params{1, {{Gdiplus::EncoderQuality, 1, Gdiplus::EncoderParameterValueTypeLong, &quality}}};
  std::vector<BYTE> bytes;
  if (picture.Save(&bytes, &png, &params) != Gdiplus::Ok || bytes.empty()) return false;
  FILE* file = _wfopen(path.c_str(), L"wb+");
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}
