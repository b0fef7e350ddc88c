// The base of every whiteboard figure: where it lies (fractions of the page area), its pen and
// identity, the drag that draws it, selection, moving, resizing by eight handles aware of its
// rotation, scaling and its XML. A figure owns no window: it reaches the page through its info
// delegate and the page window's handle.
#pragma once

#include <string>

#include "Platform/gdiplus/GdiPlus.h"
#include "Platform/user/UserTypes.h"
#include "Tessel/kivoshare_draw/PerPoint.h"

class TiXmlElement;

namespace DRAW_SHAPE {

// What a figure asks of its page.
class IInfoDelegate {
 public:
  // The page area in page pixels; every conversion between fractions and pixels uses it.
  virtual void get_page_rect(RECT* rect) = 0;
  virtual ULONG get_user_id() = 0;

 protected:
  ~IInfoDelegate() = default;
};

class IMaskInfoDelegate : public IInfoDelegate {
 public:
  // The local member presents the page.
  virtual bool is_page_owner() = 0;

 protected:
  ~IMaskInfoDelegate() = default;
};

// Cursors that handles answer with.
enum : int {
  kCursorIBeam = 32513,
  kCursorSizeNWSE = 32642,
  kCursorSizeNESW = 32643,
  kCursorSizeWE = 32644,
  kCursorSizeNS = 32645,
  kCursorSizeAll = 32646,
  kCursorHand = 32649,
};

class CShapeBase {
 public:
  CShapeBase(HWND page_window, IInfoDelegate* info, int create_param);
  virtual ~CShapeBase() = default;
  CShapeBase(const CShapeBase&) = delete;
  CShapeBase& operator=(const CShapeBase&) = delete;

  // Points are client positions of the page window; (dx, dy) is the page's scroll offset.
  virtual void mouse_down(POINT point, int dx, int dy);
  virtual void mouse_up(POINT point, int dx, int dy);
  virtual void mouse_move(POINT point, int dx, int dy);
  virtual void draw(HDC dc, int dx, int dy);
  // Paints into graphics whose origin stands for the page position (left, top).
  virtual void draw_to(Gdiplus::Graphics& graphics, int left, int top, int right, int bottom);
  virtual void get_rect(RECT* rect);
  virtual void from_xml(const TiXmlElement* element);
  // A new element owned by the caller; null for a figure that is never written.
  virtual TiXmlElement* to_xml();
  virtual bool select_in_rect(const RECT& rect);
  virtual bool hit_test(POINT point, int dx, int dy);
  virtual bool hit_test_at(POINT point);
  virtual int get_type() = 0;
  virtual void set_selected(bool selected);
  virtual bool is_selected();
  virtual bool get_selected_part(int* count);
  virtual void get_update_rect(RECT* rect);
  virtual void set_show_frame(bool show);
  virtual void move_by(int dx, int dy, int scroll_x = 0, int scroll_y = 0);
  virtual void resize(int handle, int dx, int dy, int scroll_x = 0, int scroll_y = 0);
  virtual void get_resize_rect(RECT* rect, int handle, int dx, int dy);
  virtual void scale_if_selected(const RECT& from, const RECT& to, int scroll_x = 0, int scroll_y = 0);
  virtual void scale_saved_rect(const RECT& from, const RECT& to);
  virtual void rotate_by(int degrees);
  virtual void save_rect();
  virtual void offset_saved_rect(int dx, int dy);
  virtual void rotate_about(int degrees, int cx, int cy, int scroll_x = 0, int scroll_y = 0);
  virtual void clear_saved_rect();
  virtual double angle_of_drag(int ax, int ay, int bx, int by);
  virtual double angle_about(int ax, int ay, int bx, int by, int cx, int cy);
  virtual void rotate_point(POINT* out, int x, int y, int cx, int cy, int degrees);
  virtual void move_vertex(ULONG vertex_id, const POINT* point, int scroll_x, int scroll_y);
  virtual void move_vertices(ULONG line_id, int dx, int dy, int scroll_x, int scroll_y);
  virtual void set_label_text(ULONG label_id, const std::wstring& text, int scroll_x, int scroll_y);
  virtual bool find_vertex_at(int x, int y, int scroll_x, int scroll_y);
  virtual void add_segment(int x1, int y1, int x2, int y2, int scroll_x, int scroll_y, bool dashed);
  virtual void update_layout();
  virtual bool is_farther_than(POINT p, POINT q, int limit);
  virtual bool is_valid();
  virtual bool is_creator(ULONG user_id);
  virtual bool same_point(const PERCENT_SCREEN::PerPoint& p, const PERCENT_SCREEN::PerPoint& q);
  // 0 no handle, 1 move, 2 a resize handle (its number in `handle`), 3 rotate, 4 a part.
  virtual int hit_handle(POINT point, int* cursor, int* handle, ULONG* part_id);
  virtual void set_start(int x, int y);
  virtual void get_start(POINT* point);
  virtual void set_end(int x, int y);
  virtual void get_end(POINT* point);
  virtual void set_prev_end(int x, int y);
  virtual void get_prev_end(POINT* point);
  // Whether the whole figure is to be deleted.
  virtual bool delete_selected();
  virtual void place_at(int x, int y);
  virtual void set_text(const std::wstring& text);
  virtual bool get_text(RECT* rect, std::wstring* text, ULONG part_id);
  virtual bool is_filled();
  virtual void set_filled(bool filled);

  // Plain properties the page and the XML set.
  ULONG id() const { return id_; }
  void set_id(ULONG id) { id_ = id; }
  ULONG creator() const { return creator_; }
  void set_creator(ULONG creator) { creator_ = creator; }
  COLORREF color() const { return color_; }
  void set_color(COLORREF color) { color_ = color; }
  COLORREF fill_color() const { return fill_color_; }
  void set_fill_color(COLORREF color) { fill_color_ = color; }
  float pen_size() const { return pen_size_; }
  void set_pen_size(float size) { pen_size_ = size; }
  int border() const { return border_; }
  void set_border(int border) { border_ = border; }
  int rotation() const { return rotation_; }
  void set_rotation(int rotation) { rotation_ = rotation; }
  int create_param() const { return create_param_; }
  bool finished() const { return finished_; }
  int loaded_width() const { return loaded_width_; }
  int loaded_height() const { return loaded_height_; }
  const RECT& saved_rect() const { return saved_rect_; }

 protected:
  RECT page_rect();
  POINT pixel(const PERCENT_SCREEN::PerPoint& point);
  PERCENT_SCREEN::PerPoint fraction(int x, int y);
  // The box of start and end in page pixels, normalised.
  RECT box();
  // The box with the start as corner and end - start as its size (negative sizes kept).
  Gdiplus::Rect spanned_box(int dx, int dy);
  // The opaque pen figures are drawn with, and the wide one they are hit with.
  Gdiplus::Pen stroke_pen();
  Gdiplus::Pen hit_pen();
  bool hits_outline(const Gdiplus::GraphicsPath& path, POINT point);
  // Both start and end inside the area (left <= x < right, top <= y < bottom).
  bool inside_area(int left, int top, int right, int bottom);
  void invalidate(int dx, int dy);
  // Start and end after dragging a handle by (dx, dy), the offset turned into the figure's frame.
  void resized_corners(int handle, int dx, int dy, POINT* start, POINT* end);
  // The common attributes of the element, in their order.
  TiXmlElement* new_element();
  void write_type(TiXmlElement* element);

  PERCENT_SCREEN::PerPoint start_;
  PERCENT_SCREEN::PerPoint end_;
  PERCENT_SCREEN::PerPoint prev_end_;
  RECT saved_rect_{0, 0, 0, 0};
  int loaded_width_ = 0;
  int loaded_height_ = 0;
  HWND page_window_;
  IInfoDelegate* info_;
  bool finished_ = false;
  bool valid_ = false;
  bool selected_ = false;
  bool start_pending_ = true;
  bool filled_ = false;
  bool show_frame_ = true;
  int create_param_;
  int rotation_ = 0;
  float pen_size_ = 1.0f;
  COLORREF color_ = 0;
  COLORREF fill_color_ = 0xFFFFFF;
  int border_ = 0;
  ULONG id_;
  ULONG creator_ = 0;
};

}  // namespace DRAW_SHAPE
