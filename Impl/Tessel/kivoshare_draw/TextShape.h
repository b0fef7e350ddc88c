// The whiteboard's text box: text in one font, size, style and colour, optionally on a
// background. While selected the user types into an edit control laid over the box; otherwise
// the text is painted. The box's height follows the text.
#pragma once

#include <string>

#include "Platform/gdi/Fonts.h"
#include "Tessel/kivoshare_draw/CustomEdit.h"
#include "Tessel/kivoshare_draw/ShapeBase.h"

namespace DRAW_SHAPE {

class CTextShape : public CShapeBase {
 public:
  CTextShape(HWND page_window, IInfoDelegate* info, int create_param = 0);
  ~CTextShape() override;

  // A click or a drag smaller than 5 pixels gives a 200 × 25 box.
  void mouse_up(POINT point, int dx, int dy) override;
  void draw(HDC dc, int dx, int dy) override;
  void draw_to(Gdiplus::Graphics& graphics, int left, int top, int right, int bottom) override;
  void from_xml(const TiXmlElement* element) override;
  TiXmlElement* to_xml() override;
  // The inside of the box is hit.
  bool hit_test(POINT point, int dx, int dy) override;
  int get_type() override { return 23; }
  // The left and right edges size the width (result 2), the box moves it (result 1).
  int hit_handle(POINT point, int* cursor, int* handle, ULONG* part_id) override;
  // The box beside (x, y) at the anchor corner: 1 lower right, 2 lower left, 3 upper left,
  // 4 upper right of the point.
  void place_at(int x, int y) override;
  void set_text(const std::wstring& text) override { text_ = text; }
  bool get_text(RECT* rect, std::wstring* text, ULONG part_id) override;

  void set_font_name(const std::wstring& name) { font_name_ = name; }
  void set_font_size(float size) { font_size_ = size; }
  void set_font_style(int style) { font_style_ = style; }
  void set_font_color(Gdiplus::ARGB color) { font_color_ = color; }
  void set_align(int h_align, int v_align) {
    h_align_ = h_align;
    v_align_ = v_align;
  }
  void set_anchor(int corner, int width, int height) {
    anchor_corner_ = corner;
    anchor_width_ = width;
    anchor_height_ = height;
  }
  const std::wstring& text() const { return text_; }
  const std::wstring& font_name() const { return font_name_; }
  float font_size() const { return font_size_; }
  Gdiplus::ARGB font_color() const { return font_color_; }
  int anchor_corner() const { return anchor_corner_; }
  HWND editor_window() const { return editor_window_; }
  bool committed() const { return committed_; }

 private:
  void show_editor(int dx, int dy);
  bool create_editor();
  bool take_editor_text(std::wstring* text);
  // The text's height laid out in the box's width, an ending line feed counting as a line.
  Gdiplus::RectF measure(Gdiplus::Graphics& graphics, const Gdiplus::Font& font, const RECT& box);

  std::wstring text_;
  std::wstring font_name_ = L"宋体";
  float font_size_ = 12.0f;
  int font_style_ = 0;
  int h_align_ = 0;
  int v_align_ = 0;
  Gdiplus::ARGB font_color_ = 0xFF000000u;
  int anchor_corner_ = 0;
  int anchor_width_ = 0;
  int anchor_height_ = 0;
  HWND editor_window_ = nullptr;
  CCustomEdit editor_;
  HFONT editor_font_ = nullptr;
  bool committed_ = false;
};

}  // namespace DRAW_SHAPE
