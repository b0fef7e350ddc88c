// What the renderer needs of the machine to lay out and paint a page: fonts measured and drawn
// with pango (fontconfig falls back per character, so Chinese text finds the Noto CJK faces),
// images decoded from the bytes the page's host handed the engine, and cairo for every stroke.
// The drawing surface is the cairo context passed as litehtml's "hdc".
#pragma once

#include <cstdint>

#include <litehtml/litehtml.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _PangoContext PangoContext;
typedef struct _PangoLayout PangoLayout;

namespace Platform {
namespace Html {

class Engine;

// Decodes an image file (PNG, JPEG, GIF, BMP ... whatever gdk-pixbuf reads) into a premultiplied
// ARGB surface; null when the bytes are no image, or one that names more pixels than the largest
// (refused before its pixels are allocated) or a side longer than a surface takes.
constexpr uint64_t kLargestImagePixels = uint64_t(1) << 25;
constexpr int kLongestImageSide = 32767;
cairo_surface_t* DecodeImage(const std::string& bytes);

class PaintContainer final : public litehtml::document_container {
 public:
  explicit PaintContainer(Engine* engine);
  ~PaintContainer();
  PaintContainer(const PaintContainer&) = delete;
  PaintContainer& operator=(const PaintContainer&) = delete;

  void SetViewport(int width, int height);
  // The decoded image of an address as the page wrote it; null while there is none.
  cairo_surface_t* Image(const std::string& src);
  // Draws `text` in a font made by create_font, its top left at (x, y).
  void DrawText(cairo_t* cr, const std::string& text, litehtml::uint_ptr font, const litehtml::web_color& color, int x, int y);

  litehtml::uint_ptr create_font(const char* faceName, int size, int weight, litehtml::font_style italic,
                                 unsigned int decoration, litehtml::font_metrics* fm) override;
  void delete_font(litehtml::uint_ptr font) override;
  int text_width(const char* text, litehtml::uint_ptr font) override;
  void draw_text(litehtml::uint_ptr hdc, const char* text, litehtml::uint_ptr font, litehtml::web_color color,
                 const litehtml::position& pos) override;
  int pt_to_px(int pt) const override;
  int get_default_font_size() const override;
  const char* get_default_font_name() const override;
  void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
  void load_image(const char* src, const char* baseurl, bool redrawOnReady) override;
  void get_image_size(const char* src, const char* baseurl, litehtml::size& size) override;
  void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
  void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& drawPos,
                    bool root) override;
  void set_caption(const char*) override {}
  void set_base_url(const char*) override {}
  void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
  void on_anchor_click(const char*, const litehtml::element::ptr&) override {}
  void set_cursor(const char*) override {}
  void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
  void import_css(litehtml::tstring&, const litehtml::tstring&, litehtml::tstring&) override {}
  void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& radius, bool validX, bool validY) override;
  void del_clip() override;
  void get_client_rect(litehtml::position& client) const override;
  std::shared_ptr<litehtml::element> create_element(const char*, const litehtml::string_map&,
                                                    const std::shared_ptr<litehtml::document>&) override {
    return nullptr;
  }
  void get_media_features(litehtml::media_features& media) const override;
  void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;

 private:
  struct Font;
  // Enough for the distinct words of a long page in one font; past it the font starts afresh.
  static constexpr size_t kShapedPerFont = 20000;
  // The text laid out in the font, made once and kept with the font.
  PangoLayout* Shaped(Font* font, const std::string& text);
  void Forget(Font* font);
  // Clips `cr` to every clip box litehtml has set.
  void ApplyClips(cairo_t* cr) const;

  Engine* engine_;
  int width_ = 0;
  int height_ = 0;
  PangoContext* pango_;
  std::map<std::string, cairo_surface_t*> images_;
  std::vector<litehtml::position> clips_;
};

}  // namespace Html
}  // namespace Platform
