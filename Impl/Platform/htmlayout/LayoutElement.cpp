#include "Platform/htmlayout/LayoutElement.h"

#include <litehtml/el_anchor.h>
#include <litehtml/el_body.h>
#include <litehtml/el_break.h>
#include <litehtml/el_div.h>
#include <litehtml/el_font.h>
#include <litehtml/el_image.h>
#include <litehtml/el_para.h>
#include <litehtml/el_table.h>
#include <litehtml/el_td.h>
#include <litehtml/el_tr.h>

namespace Platform {
namespace Html {
namespace {

template <class Base>
class LayoutElement final : public Base {
 public:
  LayoutElement(const std::shared_ptr<litehtml::document>& doc, ElementPainter* painter, bool popup)
      : Base(doc), painter_(painter), popup_(popup) {}

  void parse_styles(bool reparse) override {
    Base::parse_styles(reparse);
    hasForeground_ = this->get_style_property("foreground-image", false, nullptr) != nullptr;
  }

  void draw(litehtml::uint_ptr hdc, int x, int y, const litehtml::position* clip) override {
    if (!Elsewhere()) Base::draw(hdc, x, y, clip);
  }

  // Positioned elements, floats and inline blocks paint their content here, all of it.
  void draw_stacking_context(litehtml::uint_ptr hdc, int x, int y, const litehtml::position* clip,
                             bool withPositioned) override {
    if (Elsewhere()) return;
    inContext_ = true;
    Base::draw_stacking_context(hdc, x, y, clip, withPositioned);
    inContext_ = false;
    DrawForeground(hdc);
  }

  // Other elements have their content painted by their stacking context in phases, their text
  // last (before positioned elements).
  void draw_children(litehtml::uint_ptr hdc, int x, int y, const litehtml::position* clip, litehtml::draw_flag flag,
                     int zindex) override {
    if (Elsewhere()) return;
    Base::draw_children(hdc, x, y, clip, flag, zindex);
    if (!inContext_ && flag == litehtml::draw_inlines) DrawForeground(hdc);
  }

  litehtml::element::ptr get_element_by_point(int x, int y, int clientX, int clientY) override {
    return Elsewhere() ? nullptr : Base::get_element_by_point(x, y, clientX, clientY);
  }

  bool is_point_inside(int x, int y) override { return !Elsewhere() && Base::is_point_inside(x, y); }

 private:
  bool Elsewhere() const { return popup_ && painter_->OwnWindowElement() != this; }

  void DrawForeground(litehtml::uint_ptr hdc) {
    if (hasForeground_) painter_->DrawForegroundImage(reinterpret_cast<cairo_t*>(hdc), this->shared_from_this());
  }

  ElementPainter* painter_;
  bool popup_;
  bool hasForeground_ = false;
  bool inContext_ = false;
};

template <class Base>
std::shared_ptr<litehtml::element> Make(const std::shared_ptr<litehtml::document>& doc, ElementPainter* painter,
                                        bool popup) {
  return std::make_shared<LayoutElement<Base>>(doc, painter, popup);
}

}  // namespace

// The classes litehtml's own document would choose for these tags.
std::shared_ptr<litehtml::element> MakeLayoutElement(const std::string& tag,
                                                     const std::shared_ptr<litehtml::document>& doc,
                                                     ElementPainter* painter, bool popup) {
  if (tag == "img") return Make<litehtml::el_image>(doc, painter, popup);
  if (tag == "table") return Make<litehtml::el_table>(doc, painter, popup);
  if (tag == "tr") return Make<litehtml::el_tr>(doc, painter, popup);
  if (tag == "td" || tag == "th") return Make<litehtml::el_td>(doc, painter, popup);
  if (tag == "div") return Make<litehtml::el_div>(doc, painter, popup);
  if (tag == "p") return Make<litehtml::el_para>(doc, painter, popup);
  if (tag == "a") return Make<litehtml::el_anchor>(doc, painter, popup);
  if (tag == "font") return Make<litehtml::el_font>(doc, painter, popup);
  if (tag == "body") return Make<litehtml::el_body>(doc, painter, popup);
  if (tag == "br") return Make<litehtml::el_break>(doc, painter, popup);
  if (tag == "title" || tag == "base" || tag == "style" || tag == "script" || tag == "link") return nullptr;
  return Make<litehtml::html_tag>(doc, painter, popup);
}

}  // namespace Html
}  // namespace Platform
