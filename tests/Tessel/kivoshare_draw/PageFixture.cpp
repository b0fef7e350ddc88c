#include "PageFixture.h"

namespace ShapeTest {

Canvas::Canvas(int width, int height) : width_(width), height_(height) {
  dc_ = CreateCompatibleDC(nullptr);
  bitmap_ = CreateBitmap(width, height, 1, 32, nullptr);
  SelectObject(dc_, reinterpret_cast<HGDIOBJ>(bitmap_));
  Gdiplus::Graphics g(dc_);
  g.Clear(Gdiplus::Color(255, 255, 255, 255));
}

void Canvas::Clear(COLORREF c) {
  Gdiplus::Graphics g(dc_);
  g.Clear(Gdiplus::Color(255, GetRValue(c), GetGValue(c), GetBValue(c)));
}

Canvas::~Canvas() {
  DeleteDC(dc_);
  DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap_));
}

std::vector<uint32_t> Canvas::Pixels() const {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width_;
  info.bmiHeader.biHeight = -height_;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  std::vector<uint32_t> row(static_cast<size_t>(width_) * height_);
  GetDIBits(dc_, bitmap_, 0, static_cast<UINT>(height_), row.data(), &info, DIB_RGB_COLORS);
  return row;
}

COLORREF Canvas::At(int x, int y) const {
  const uint32_t p = Pixels()[static_cast<size_t>(y) * width_ + x];
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

int Canvas::InkedIn(int left, int top, int right, int bottom) const {
  const std::vector<uint32_t> pixels = Pixels();
  int count = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) count += (pixels[static_cast<size_t>(y) * width_ + x] & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
  }
  return count;
}

void PageTest::SetUp() {
  Platform::SetClock(&clock_);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = L"ShapeTestPage";
  RegisterClassExW(&wc);
  window_ = CreateWindowExW(0, L"ShapeTestPage", L"", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr, nullptr,
                            nullptr);
  ShowWindow(window_, SW_SHOW);
}

void PageTest::TearDown() {
  DestroyWindow(window_);
  ClipCursor(nullptr);
  Platform::SetClock(nullptr);
}

void PageTest::Drag(DRAW_SHAPE::CShapeBase& shape, POINT from, POINT to) {
  shape.mouse_down(from, 0, 0);
  shape.mouse_move(to, 0, 0);
  shape.mouse_up(to, 0, 0);
}

POINT PageTest::Start(DRAW_SHAPE::CShapeBase& shape) {
  POINT p{};
  shape.get_start(&p);
  return p;
}

POINT PageTest::End(DRAW_SHAPE::CShapeBase& shape) {
  POINT p{};
  shape.get_end(&p);
  return p;
}

RECT PageTest::Rect(DRAW_SHAPE::CShapeBase& shape) {
  RECT r{};
  shape.get_rect(&r);
  return r;
}

bool Painted(const Gdiplus::Bitmap& bitmap, int x, int y) {
  Gdiplus::Color c;
  return bitmap.GetPixel(x, y, &c) == Gdiplus::Ok && c.GetA() > 0;
}

int PaintedCount(const Gdiplus::Bitmap& bitmap) {
  int count = 0;
  for (UINT y = 0; y < bitmap.GetHeight(); ++y) {
    for (UINT x = 0; x < bitmap.GetWidth(); ++x) count += Painted(bitmap, x, y) ? 1 : 0;
  }
  return count;
}

}  // namespace ShapeTest
