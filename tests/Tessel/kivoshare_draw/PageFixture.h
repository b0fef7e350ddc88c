// A page for shapes to live on: its area, its local user and whether that user presents, a page
// window, and canvases to paint on and probe.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Platform/gdi/Gdi.h"
#include "Platform/gdiplus/GdiPlus.h"
#include "Platform/kernel/Clock.h"
#include "Platform/user/InputState.h"
#include "Platform/user/User.h"
#include "Tessel/kivoshare_draw/ShapeBase.h"

namespace ShapeTest {

class PageServices : public DRAW_SHAPE::IMaskInfoDelegate {
 public:
  void get_page_rect(RECT* rect) override { *rect = area; }
  ULONG get_user_id() override { return user; }
  bool is_page_owner() override { return presenter; }
  RECT area{0, 0, 800, 600};
  ULONG user = 7;
  bool presenter = true;
};

// A page that knows nothing of masks.
class PlainServices : public DRAW_SHAPE::IInfoDelegate {
 public:
  void get_page_rect(RECT* rect) override { *rect = RECT{0, 0, 800, 600}; }
  ULONG get_user_id() override { return 7; }
};

// A white memory context of the page's size that `draw` paints on.
class Canvas {
 public:
  Canvas(int width = 400, int height = 300);
  ~Canvas();
  HDC dc() const { return dc_; }
  void Clear(COLORREF colour);
  // The colour at (x, y), red in the low byte.
  COLORREF At(int x, int y) const;
  bool Inked(int x, int y) const { return At(x, y) != 0xFFFFFF; }
  // How many pixels differ from white in the rectangle.
  int InkedIn(int left, int top, int right, int bottom) const;

 private:
  std::vector<uint32_t> Pixels() const;
  HDC dc_;
  HBITMAP bitmap_;
  int width_, height_;
};

class PageTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The press, the moves and the release of a drawing drag, in client positions, no scroll.
  void Drag(DRAW_SHAPE::CShapeBase& shape, POINT from, POINT to);
  POINT Start(DRAW_SHAPE::CShapeBase& shape);
  POINT End(DRAW_SHAPE::CShapeBase& shape);
  RECT Rect(DRAW_SHAPE::CShapeBase& shape);

  Platform::ManualClock clock_{5000};
  PageServices page_;
  HWND window_ = nullptr;
};

// A transparent ARGB bitmap that `draw_to` paints into.
bool Painted(const Gdiplus::Bitmap& bitmap, int x, int y);
int PaintedCount(const Gdiplus::Bitmap& bitmap);

}  // namespace ShapeTest
