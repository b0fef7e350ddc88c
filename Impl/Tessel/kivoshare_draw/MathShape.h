// A ready-made geometry figure (polygons, solids in oblique projection, ellipses, function
// curves) built out of ordinary shapes, its parts. Polygonal figures keep a table of named
// vertices that the lines and labels hang on, so that a vertex can be dragged and what is
// attached to it follows. The figure paints its parts into a bitmap that turns with it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Tessel/kivoshare_draw/ShapeBase.h"

namespace DRAW_SHAPE {

class CMathShape : public CShapeBase {
 public:
  using Part = std::shared_ptr<CShapeBase>;
  using Vertices = std::map<ULONG, POINT>;

  CMathShape(HWND page_window, IInfoDelegate* info, int kind);

  // The creation drag: each move rebuilds the parts for the new rectangle.
  void mouse_down(POINT point, int dx, int dy) override;
  void mouse_move(POINT point, int dx, int dy) override;
  void mouse_up(POINT point, int dx, int dy) override;
  TiXmlElement* to_xml() override;
  void from_xml(const TiXmlElement* element) override;
  int get_type() override { return 37; }

  void draw(HDC dc, int scroll_x, int scroll_y) override;
  void draw_to(Gdiplus::Graphics& graphics, int left, int top, int right, int bottom) override;

  bool select_in_rect(const RECT& rect) override;
  bool hit_test(POINT point, int dx, int dy) override;
  bool hit_test_at(POINT point) override;
  void set_selected(bool selected) override;
  bool is_selected() override;
  bool get_selected_part(int* count) override;
  void get_update_rect(RECT* rect) override;
  int hit_handle(POINT point, int* cursor, int* code, ULONG* part_id) override;
  void move_by(int dx, int dy, int scroll_x = 0, int scroll_y = 0) override;
  void resize(int handle, int dx, int dy, int scroll_x = 0, int scroll_y = 0) override;
  void scale_if_selected(const RECT& from, const RECT& to, int scroll_x = 0, int scroll_y = 0) override;
  void scale_saved_rect(const RECT& from, const RECT& to) override;
  void save_rect() override;
  void offset_saved_rect(int dx, int dy) override;
  void clear_saved_rect() override;
  void rotate_about(int degrees, int cx, int cy, int scroll_x = 0, int scroll_y = 0) override;
  void move_vertex(ULONG vertex_id, const POINT* point, int scroll_x, int scroll_y) override;
  void move_vertices(ULONG line_id, int dx, int dy, int scroll_x, int scroll_y) override;
  void set_label_text(ULONG label_id, const std::wstring& text, int scroll_x, int scroll_y) override;
  bool find_vertex_at(int x, int y, int scroll_x, int scroll_y) override;
  void add_segment(int x1, int y1, int x2, int y2, int scroll_x, int scroll_y, bool dashed) override;
  void update_layout() override;
  bool delete_selected() override;
  bool get_text(RECT* rect, std::wstring* text, ULONG label_id) override;

  // Throws the parts away and builds them for the current rectangle, by figure kind.
  void build_parts(int scroll_x, int scroll_y);
  // Puts the parts of a vertex figure on the current vertex positions.
  void layout_parts();
  void set_kind(int kind) { kind_ = kind; }
  int kind() const { return kind_; }
  // The figure's rectangle: the parts' union grown by 10 pixels.
  void fit_to_parts();

  void add_vertex(ULONG id, int x, int y) { vertices_[id] = POINT{x, y}; }
  bool vertex_position(ULONG id, POINT* point) const;
  // The first vertex (by id) within 5 pixels on both axes.
  bool vertex_near(int x, int y, ULONG* id) const;
  void set_vertex_position(ULONG id, int x, int y);
  void remove_vertex(ULONG id) { vertices_.erase(id); }
  void remove_vertices_near(int x, int y);
  void link(ULONG vertex_id, ULONG part_id) { links_.emplace(vertex_id, part_id); }
  std::vector<ULONG> parts_of_vertex(ULONG vertex_id) const;
  std::vector<ULONG> vertices_of_part(ULONG part_id) const;
  void unlink_part(ULONG part_id);
  void unlink_vertex(ULONG vertex_id);
  bool is_vertex_figure() const;
  POINT centre();

  const std::vector<Part>& parts() const { return parts_; }
  const Vertices& vertices() const { return vertices_; }
  const Vertices& snapshot() const { return snapshot_; }

  // Points given to the part creation are window positions with the scroll offset beside them.
  void add_point_part(POINT point, int scroll_x, int scroll_y, ULONG id);
  void add_line_part(POINT from, POINT to, int scroll_x, int scroll_y, ULONG id, bool dashed);
  void add_label_part(int corner, const std::wstring& text, int scroll_x, int scroll_y, ULONG id, POINT vertex);
  void add_ellipse_part(POINT from, POINT to, int scroll_x, int scroll_y, ULONG id);
  void add_arc_part(POINT from, POINT to, float start, float sweep, int scroll_x, int scroll_y, ULONG id, bool dashed);
  void add_curve_part(int curve_kind, POINT from, POINT to, int scroll_x, int scroll_y, ULONG id);

  // The polygon a line is hit by, four points.
  static std::vector<POINT> segment_band(int x1, int y1, int x2, int y2);

 private:
  Part new_part(int tool, int param, ULONG id);
  void drag(CShapeBase& part, POINT from, POINT to, int scroll_x, int scroll_y);
  void build_vertex_figure(int scroll_x, int scroll_y);
  void build_outline_figure(int scroll_x, int scroll_y);
  void build_curve_figure(int scroll_x, int scroll_y);
  std::vector<ULONG> collect_selected_vertices() const;
  int hit_part(POINT point, int* cursor, ULONG* part_id);
  // A point of a part as the figure paints it: turned about its centre when rotated.
  POINT turned(POINT point, POINT centre) const;
  // The 7 × 7 box of handle 1-8, or the 21 × 21 rotation box for 9, centred on its turned centre.
  RECT handle_box(int handle, const RECT& r, POINT centre) const;
  void draw_parts(HDC dc, int scroll_x, int scroll_y);
  void draw_frame(HDC dc, int scroll_x, int scroll_y);
  void draw_part_handles(Gdiplus::Graphics& graphics, int scroll_x, int scroll_y, POINT centre);
  void remove_parts(const std::vector<ULONG>& ids);

  int kind_;
  std::vector<Part> parts_;
  std::multimap<ULONG, ULONG> links_;
  Vertices vertices_;
  Vertices snapshot_;
};

}  // namespace DRAW_SHAPE
