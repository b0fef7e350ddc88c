#include "Tessel/kivoshare_draw/TeachersPointer.h"

#include "Tessel/kivoshare_draw/Geometry.h"
#include "Tessel/kivoshare_draw/WhiteboardResources.h"

namespace {

double Fraction(LONG value, LONG from, LONG size) { return size > 0 ? double(value - from) / size : 0; }

LONG Pixel(double fraction, LONG from, LONG size) { return DRAW_SHAPE::to_pixel(from, size, fraction); }

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

void PercentRect::MeasureAgainst(const RECT& area) {
  const LONG width = area.right - area.left;
  const LONG height = area.bottom - area.top;
  left_ = Fraction(rect_.left, area.left, width);
  right_ = Fraction(rect_.right, area.left, width);
  top_ = Fraction(rect_.top, area.top, height);
  bottom_ = Fraction(rect_.bottom, area.top, height);
}

void PercentRect::SetFrame(const RECT& area) {
  if (SameRect(area, area_)) return;
  const LONG width = area.right - area.left;
  const LONG height = area.bottom - area.top;
  if (valid_) {
    MeasureAgainst(area_);
    rect_ = RECT{Pixel(left_, area.left, width), Pixel(top_, area.top, height), Pixel(right_, area.left, width),
                 Pixel(bottom_, area.top, height)};
  } else if (width > 0 && height > 0) {
    MeasureAgainst(area);
    valid_ = true;
  }
  area_ = area;
}

void PercentRect::SetRect(const RECT& rect) {
  rect_ = rect;
  MeasureAgainst(area_);
}

bool CTeachersPointer::LoadImage() {
  image_ = LoadWhiteboardBitmap(L"TEACHERPOINTER1");
  return image_ != nullptr;
}

bool CTeachersPointer::Place(POINT click, POINT scroll, const RECT& pageArea) {
  frame_.SetFrame(pageArea);
  if (!image_) return false;
  const LONG w = static_cast<LONG>(image_->GetWidth());
  const LONG h = static_cast<LONG>(image_->GetHeight());
  const LONG right = click.x + scroll.x;
  const LONG top = click.y + scroll.y - h / 2;
  frame_.SetRect(RECT{right - w, top, right, top + h});
  return true;
}

RECT CTeachersPointer::Rect(const RECT& pageArea) {
  frame_.SetFrame(pageArea);
  return frame_.Rect();
}

void CTeachersPointer::Apply(double x, double y, int width, int height, const RECT& pageArea) {
  frame_.SetFrame(pageArea);
  const RECT now = frame_.Rect();
  const LONG imageWidth = image_ ? static_cast<LONG>(image_->GetWidth()) : 0;
  const LONG imageHeight = image_ ? static_cast<LONG>(image_->GetHeight()) : 0;
  const LONG w = width > 0 ? width : now.right > now.left ? now.right - now.left : imageWidth;
  const LONG h = height > 0 ? height : now.bottom > now.top ? now.bottom - now.top : imageHeight;
  const LONG left = Pixel(x, pageArea.left, pageArea.right - pageArea.left);
  const LONG top = Pixel(y, pageArea.top, pageArea.bottom - pageArea.top);
  frame_.SetRect(RECT{left, top, left + w, top + h});
}

void CTeachersPointer::Draw(HDC dc, POINT scroll, const RECT& pageArea) {
  frame_.SetFrame(pageArea);
  if (!image_) return;
  const Gdiplus::REAL x = static_cast<Gdiplus::REAL>(frame_.Rect().left - scroll.x);
  const Gdiplus::REAL y = static_cast<Gdiplus::REAL>(frame_.Rect().top - scroll.y);
  const Gdiplus::REAL w = static_cast<Gdiplus::REAL>(image_->GetWidth());
  const Gdiplus::REAL h = static_cast<Gdiplus::REAL>(image_->GetHeight());
  Gdiplus::Graphics graphics(dc);
  graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  Gdiplus::SolidBrush red(Gdiplus::Color(0xFFFF0000u));
  graphics.FillRectangle(&red, Gdiplus::RectF(x, y + 0.25f * h, 0.8f * w, 0.5f * h));
  Gdiplus::GraphicsPath head;
  head.AddLine(x + 0.8f * w, y, x + w, y + 0.5f * h);
  head.AddLine(x + w, y + 0.5f * h, x + 0.8f * w, y + h);
  head.CloseFigure();
  graphics.FillPath(&red, &head);
}
