// The simple figures: line, rectangle, ellipse, freehand stroke, mask, point, function curve and
// arc. Each paints itself on a device context (`draw`, at page position minus the scroll offset)
// or into a snapshot's graphics (`draw_to`, at page position minus the area's top left).
#pragma once

#include <vector>

#include "Tessel/kivoshare_draw/PerPoint.h"
#include "Tessel/kivoshare_draw/ShapeBase.h"

namespace DRAW_SHAPE {

class CLineShape : public CShapeBase {
 public:
  CLineShape(HWND page_window, IInfoDelegate* info, int create_param = 0);
  void mouse_down(POINT point, int dx, int dy) override;
  void mouse_up(POINT point, int dx, int dy) override;
  void move_by(int dx, int dy, int scroll_x = 0, int scroll_y = 0) override;
  void draw(HDC dc, int dx, int dy) override;
  void draw_to(Gdiplus::Graphics& graphics, int left, int top, int right, int bottom) override;
  bool hit_test(POINT point, int dx, int dy) override;
  // 17 while dashed, else 16.
  int get_type() override { return border_ == 1 ? 17 : 16; }

 private:
  void paint(Gdiplus::Graphics& graphics, int ox, int oy);
  POINT start_pixel_{0, 0};
  POINT end_pixel_{0, 0};
};

class CRectShape : public CShapeBase {
 public:
  CRectShape(HWND page_window, IInfoDelegate* info, int create_param = 0);
  void draw(HDC dc, int dx, int dy) override;
  void draw_to(Gdiplus::Graphics& graphics, int left, int top, int right, int bottom) override;
  // The outline is hit, not the inside.
  bool hit_test(POINT point, int dx, int dy) override;
  int get_type() override { return 19; }

 private:
  void paint(Gdiplus::Graphics& graphics, int ox, int oy);
};

class CEllipseShape : public CShapeBase {
 public:
  CEllipseShape(HWND page_window, IInfoDelegate* info, int create_param = 0);
  void draw(HDC dc, int dx, int dy) override;
  void draw_to(Gdiplus::Graphics& graphics, int left, int top, int right, int bottom) override;
  bool hit_test(POINT point, int dx, int dy) override;
  int get_type() override { return 20; }
};

class CHandDraw : public CShapeBase {
 public:
  CHandDraw(HWND page_window, IInfoDelegate* info, int create_param = 0);
  void mouse_down(POINT point, int dx, int dy) override;
  void mouse_up(POINT point, int dx, int dy) override;
  void mouse_move(POINT point, int dx, int dy) override;
  void draw(HDC dc, int dx, int dy) override;
  // Painted whether or not it lies inside the area.
  void draw_to(Gdiplus::Graphics& graphics, int left, int top, int right, int bottom) override;
  // The pixel points' extent; (-1, -1, -1, -1) without points.
  void get_rect(RECT* rect) override;
  bool hit_test(POINT point, int dx, int dy) override;
  bool is_valid() override;
  void update_layout() override;
  void from_xml(const TiXmlElement* element) override;
  TiXmlElement* to_xml() override;
  int get_type() override { return 1; }
  const PERCENT_SCREEN::PerPointVector& points() const { return points_; }

 private:
  void paint(Gdiplus::Graphics& graphics, int ox, int oy);
  PERCENT_SCREEN::PerPointVector points_;
};

// A cover that hides part of the page from the other members; its presenter and its creator see
// a dashed frame instead.
class CMaskShape : public CShapeBase {
 public:
  CMaskShape(HWND page_window, IInfoDelegate* info, int create_param = 0);
  void draw(HDC dc, int dx, int dy) override;
  // Masks never appear in snapshots.
  void draw_to(Gdiplus::Graphics&, int, int, int, int) override {}
  bool hit_test(POINT point, int dx, int dy) override;
  // For the presenter or the creator, a point inside toggles whether the area is revealed.
  bool hit_test_at(POINT point) override;
  void from_xml(const TiXmlElement* element) override;
  TiXmlElement* to_xml() override;
  int get_type() override { return 33; }
  bool shown() const { return show_; }

 private:
  bool sees_frame();
  bool show_ = false;
};

class CPointShape : public CShapeBase {
 public:
  CPointShape(HWND page_window, IInfoDelegate* info, int create_param = 0);
  void draw(HDC, int, int) override {}
  void draw_to(Gdiplus::Graphics& graphics, int left, int top, int right, int bottom) override;
  bool hit_test(POINT, int, int) override { return false; }
  // A point is never written.
  TiXmlElement* to_xml() override { return nullptr; }
  int get_type() override { return 35; }
};

// The graph of a function over the box (kinds of make_curve_points).
class CCurveShape : public CShapeBase {
 public:
  CCurveShape(HWND page_window, IInfoDelegate* info, int curve_kind = 0);
  void draw(HDC dc, int dx, int dy) override;
  void draw_to(Gdiplus::Graphics& graphics, int left, int top, int right, int bottom) override;
  // The box is hit, not the curve.
  bool hit_test(POINT point, int dx, int dy) override;
  void from_xml(const TiXmlElement* element) override;
  TiXmlElement* to_xml() override;
  int get_type() override { return 21; }
  int curve_kind() const { return curve_kind_; }
  void set_by_default(bool by_default) { by_default_ = by_default; }
  bool by_default() const { return by_default_; }

 private:
  void paint(Gdiplus::Graphics& graphics, int ox, int oy);
  int curve_kind_;
  std::vector<POINT> points_;
  bool by_default_ = false;
};

class CArcShape : public CShapeBase {
 public:
  CArcShape(HWND page_window, IInfoDelegate* info, int create_param = 0);
  void draw(HDC dc, int dx, int dy) override;
  void draw_to(Gdiplus::Graphics& graphics, int left, int top, int right, int bottom) override;
  bool hit_test(POINT point, int dx, int dy) override;
  void from_xml(const TiXmlElement* element) override;
  TiXmlElement* to_xml() override;
  int get_type() override { return 22; }
  // Degrees clockwise from the positive x axis.
  void set_angles(float start, float sweep) {
    start_angle_ = start;
    sweep_angle_ = sweep;
  }
  float start_angle() const { return start_angle_; }
  float sweep_angle() const { return sweep_angle_; }

 private:
  float start_angle_ = 0;
  float sweep_angle_ = 0;
};

// A graphics on the context with high-quality smoothing, as every figure paints.
struct ShapeGraphics {
  explicit ShapeGraphics(HDC dc) : graphics(dc) { graphics.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality); }
  Gdiplus::Graphics graphics;
};

}  // namespace DRAW_SHAPE
