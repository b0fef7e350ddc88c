#include "Platform/htmlayout/PaintContainer.h"

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "Platform/gdiplus/PixbufSurface.h"
#include "Platform/htmlayout/Engine.h"
#include "Platform/kernel/CodePages.h"

namespace Platform {
namespace Html {

// A page repeats its words: each is shaped once per font, measured and drawn from that layout.
struct PaintContainer::Font {
  PangoFontDescription* description;
  unsigned int decoration;
  int ascent;
  int descent;
  std::unordered_map<std::string, PangoLayout*> shaped;
};

namespace {

const int kDefaultFontSize = 12;

void SetColor(cairo_t* cr, const litehtml::web_color& c) {
  cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
}

int Pixels(int pangoUnits) { return (pangoUnits + PANGO_SCALE / 2) / PANGO_SCALE; }

// A rectangle with elliptic corners of the given radii, as a path.
void RoundedRectangle(cairo_t* cr, const litehtml::position& box, const litehtml::border_radiuses& r) {
  const double x = box.x, y = box.y, w = box.width, h = box.height;
  auto corner = [cr](double cx, double cy, double rx, double ry, double from) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, from, from + M_PI / 2);
    cairo_restore(cr);
  };
  cairo_new_sub_path(cr);
  cairo_move_to(cr, x + r.top_left_x, y);
  cairo_line_to(cr, x + w - r.top_right_x, y);
  if (r.top_right_x > 0 && r.top_right_y > 0) corner(x + w - r.top_right_x, y + r.top_right_y, r.top_right_x, r.top_right_y, -M_PI / 2);
  cairo_line_to(cr, x + w, y + h - r.bottom_right_y);
  if (r.bottom_right_x > 0 && r.bottom_right_y > 0) corner(x + w - r.bottom_right_x, y + h - r.bottom_right_y, r.bottom_right_x, r.bottom_right_y, 0);
  cairo_line_to(cr, x + r.bottom_left_x, y + h);
  if (r.bottom_left_x > 0 && r.bottom_left_y > 0) corner(x + r.bottom_left_x, y + h - r.bottom_left_y, r.bottom_left_x, r.bottom_left_y, M_PI / 2);
  cairo_line_to(cr, x, y + r.top_left_y);
  if (r.top_left_x > 0 && r.top_left_y > 0) corner(x + r.top_left_x, y + r.top_left_y, r.top_left_x, r.top_left_y, M_PI);
  cairo_close_path(cr);
}

bool HasRadius(const litehtml::border_radiuses& r) {
  return r.top_left_x || r.top_right_x || r.bottom_right_x || r.bottom_left_x;
}

bool Same(const litehtml::border& a, const litehtml::border& b) {
  return a.width == b.width && a.color.red == b.color.red && a.color.green == b.color.green && a.color.blue == b.color.blue &&
         a.color.alpha == b.color.alpha;
}

bool Drawn(const litehtml::border& b) {
  return b.width > 0 && b.style != litehtml::border_style_none && b.style != litehtml::border_style_hidden;
}

uint32_t Le32(const std::string& bytes, size_t at) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
  return b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
}

// gdk-pixbuf's BMP reader takes room for the info header, the palette and all up to the pixels'
// offset the file names before it reads them (the palette's size in 32 bits, which a large count
// wraps): a file naming an info header longer than the longest there is (124 bytes), or a palette
// or pixels past its own end, is no BMP file to it.
bool PlausibleBmp(const std::string& bytes) {
  if (bytes.size() < 18 || bytes.compare(0, 2, "BM") != 0) return true;
  const uint32_t infoSize = Le32(bytes, 14);
  if (infoSize > 124 || Le32(bytes, 10) > bytes.size()) return false;
  // The count of palette colours (four bytes each) is in the info headers of 40 bytes and more.
  if (infoSize < 40 || bytes.size() < 50) return true;
  return 14 + infoSize + 4 * uint64_t(Le32(bytes, 46)) <= bytes.size();
}

bool FitsSurface(int width, int height) {
  return width > 0 && height > 0 && width <= kLongestImageSide && height <= kLongestImageSide &&
         uint64_t(width) * uint64_t(height) <= kLargestImagePixels;
}

}  // namespace

cairo_surface_t* DecodeImage(const std::string& bytes) {
  if (bytes.empty() || !PlausibleBmp(bytes)) return nullptr;
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  // A size of nothing, asked for as the header names the size, ends the decoding there.
  g_signal_connect(loader, "size-prepared", G_CALLBACK(+[](GdkPixbufLoader* self, gint width, gint height, gpointer) {
                     if (!FitsSurface(width, height)) gdk_pixbuf_loader_set_size(self, 0, 0);
                   }),
                   nullptr);
  const bool written = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data()), bytes.size(), nullptr);
  const bool closed = gdk_pixbuf_loader_close(loader, nullptr);
  GdkPixbuf* pixbuf = written && closed ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
  cairo_surface_t* surface = nullptr;
  if (pixbuf && FitsSurface(gdk_pixbuf_get_width(pixbuf), gdk_pixbuf_get_height(pixbuf))) surface = Platform::PixbufSurface(pixbuf);
  g_object_unref(loader);
  return surface;
}

PaintContainer::PaintContainer(Engine* engine)
    : engine_(engine), pango_(pango_font_map_create_context(pango_cairo_font_map_get_default())) {}

PaintContainer::~PaintContainer() {
  for (auto& image : images_) {
    if (image.second) cairo_surface_destroy(image.second);
  }
  g_object_unref(pango_);
}

void PaintContainer::SetViewport(int width, int height) {
  width_ = width;
  height_ = height;
}

cairo_surface_t* PaintContainer::Image(const std::string& src) {
  auto it = images_.find(src);
  if (it != images_.end()) return it->second;
  const std::string* bytes = engine_ ? engine_->ImageData(Utf8ToWide(src)) : nullptr;
  cairo_surface_t* surface = bytes ? DecodeImage(*bytes) : nullptr;
  images_[src] = surface;
  return surface;
}

litehtml::uint_ptr PaintContainer::create_font(const char* faceName, int size, int weight, litehtml::font_style italic,
                                               unsigned int decoration, litehtml::font_metrics* fm) {
  auto* font = new Font{pango_font_description_new(), decoration, 0, 0, {}};
  // A CSS family list ("Tahoma, 'Microsoft YaHei', sans-serif") is what pango takes, unquoted.
  std::string families = faceName ? faceName : "";
  families.erase(std::remove_if(families.begin(), families.end(), [](char c) { return c == '"' || c == '\''; }), families.end());
  pango_font_description_set_family(font->description, families.empty() ? "sans-serif" : families.c_str());
  pango_font_description_set_absolute_size(font->description, static_cast<double>(size) * PANGO_SCALE);
  pango_font_description_set_weight(font->description, static_cast<PangoWeight>(weight));
  pango_font_description_set_style(font->description, italic == litehtml::fontStyleItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  PangoFontMetrics* metrics = pango_context_get_metrics(pango_, font->description, pango_language_get_default());
  font->ascent = Pixels(pango_font_metrics_get_ascent(metrics));
  font->descent = Pixels(pango_font_metrics_get_descent(metrics));
  pango_font_metrics_unref(metrics);
  if (fm) {
    fm->ascent = font->ascent;
    fm->descent = font->descent;
    fm->height = font->ascent + font->descent;
    PangoLayout* layout = pango_layout_new(pango_);
    pango_layout_set_font_description(layout, font->description);
    pango_layout_set_text(layout, "x", 1);
    PangoRectangle ink;
    pango_layout_get_pixel_extents(layout, &ink, nullptr);
    g_object_unref(layout);
    fm->x_height = ink.height > 0 ? ink.height : font->ascent / 2;
    fm->draw_spaces = (decoration & (litehtml::font_decoration_underline | litehtml::font_decoration_linethrough)) != 0;
  }
  return reinterpret_cast<litehtml::uint_ptr>(font);
}

void PaintContainer::delete_font(litehtml::uint_ptr handle) {
  auto* font = reinterpret_cast<Font*>(handle);
  if (!font) return;
  Forget(font);
  pango_font_description_free(font->description);
  delete font;
}

void PaintContainer::Forget(Font* font) {
  for (auto& entry : font->shaped) g_object_unref(entry.second);
  font->shaped.clear();
}

PangoLayout* PaintContainer::Shaped(Font* font, const std::string& text) {
  auto it = font->shaped.find(text);
  if (it != font->shaped.end()) return it->second;
  if (font->shaped.size() >= kShapedPerFont) Forget(font);
  PangoLayout* layout = pango_layout_new(pango_);
  pango_layout_set_font_description(layout, font->description);
  pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
  font->shaped.emplace(text, layout);
  return layout;
}

int PaintContainer::text_width(const char* text, litehtml::uint_ptr handle) {
  auto* font = reinterpret_cast<Font*>(handle);
  if (!font || !text) return 0;
  PangoRectangle logical;
  pango_layout_get_pixel_extents(Shaped(font, text), nullptr, &logical);
  return logical.width;
}

void PaintContainer::DrawText(cairo_t* cr, const std::string& text, litehtml::uint_ptr handle, const litehtml::web_color& color,
                              int x, int y) {
  auto* font = reinterpret_cast<Font*>(handle);
  if (!font || text.empty()) return;
  cairo_save(cr);
  ApplyClips(cr);
  PangoLayout* layout = Shaped(font, text);
  // Fallback faces (CJK) may raise the layout's baseline above the font's own: keep the font's.
  const int baseline = Pixels(pango_layout_get_baseline(layout));
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  SetColor(cr, color);
  cairo_move_to(cr, x, y + font->ascent - baseline);
  pango_cairo_show_layout(cr, layout);
  auto line = [&](double at) {
    cairo_rectangle(cr, x, at, logical.width, 1);
    cairo_fill(cr);
  };
  if (font->decoration & litehtml::font_decoration_underline) line(y + font->ascent + 1);
  if (font->decoration & litehtml::font_decoration_linethrough) line(y + font->ascent * 2 / 3);
  if (font->decoration & litehtml::font_decoration_overline) line(y);
  cairo_restore(cr);
}

void PaintContainer::draw_text(litehtml::uint_ptr hdc, const char* text, litehtml::uint_ptr font, litehtml::web_color color,
                               const litehtml::position& pos) {
  DrawText(reinterpret_cast<cairo_t*>(hdc), text ? text : "", font, color, pos.x, pos.y);
}

int PaintContainer::pt_to_px(int pt) const { return pt * 96 / 72; }

int PaintContainer::get_default_font_size() const { return kDefaultFontSize; }

const char* PaintContainer::get_default_font_name() const { return "sans-serif"; }

void PaintContainer::draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) {
  auto* cr = reinterpret_cast<cairo_t*>(hdc);
  cairo_save(cr);
  ApplyClips(cr);
  SetColor(cr, marker.color);
  const litehtml::position& p = marker.pos;
  if (marker.marker_type == litehtml::list_style_type_square) {
    cairo_rectangle(cr, p.x, p.y, p.width, p.height);
    cairo_fill(cr);
  } else {
    cairo_arc(cr, p.x + p.width / 2.0, p.y + p.height / 2.0, p.width / 2.0, 0, 2 * M_PI);
    if (marker.marker_type == litehtml::list_style_type_circle) {
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    } else {
      cairo_fill(cr);
    }
  }
  cairo_restore(cr);
}

void PaintContainer::load_image(const char* src, const char*, bool) {
  if (src) Image(src);
}

void PaintContainer::get_image_size(const char* src, const char*, litehtml::size& size) {
  cairo_surface_t* image = src ? Image(src) : nullptr;
  size.width = image ? cairo_image_surface_get_width(image) : 0;
  size.height = image ? cairo_image_surface_get_height(image) : 0;
}

void PaintContainer::draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) {
  auto* cr = reinterpret_cast<cairo_t*>(hdc);
  cairo_save(cr);
  ApplyClips(cr);
  if (HasRadius(bg.border_radius)) {
    RoundedRectangle(cr, bg.border_box, bg.border_radius);
    cairo_clip(cr);
  }
  cairo_rectangle(cr, bg.clip_box.x, bg.clip_box.y, bg.clip_box.width, bg.clip_box.height);
  cairo_clip(cr);
  if (bg.color.alpha) {
    SetColor(cr, bg.color);
    cairo_paint(cr);
  }
  cairo_surface_t* image = bg.image.empty() ? nullptr : Image(bg.image);
  if (image && bg.image_size.width > 0 && bg.image_size.height > 0) {
    const double sx = static_cast<double>(bg.image_size.width) / cairo_image_surface_get_width(image);
    const double sy = static_cast<double>(bg.image_size.height) / cairo_image_surface_get_height(image);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image);
    cairo_matrix_t matrix;
    cairo_matrix_init_scale(&matrix, 1 / sx, 1 / sy);
    cairo_matrix_translate(&matrix, -bg.position_x, -bg.position_y);
    cairo_pattern_set_matrix(pattern, &matrix);
    const bool repeatX = bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_x;
    const bool repeatY = bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_y;
    // A single image is smoothed up to its edges, not faded into what lies around it.
    cairo_pattern_set_extend(pattern, repeatX || repeatY ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
    cairo_set_source(cr, pattern);
    const double x = repeatX ? bg.clip_box.x : bg.position_x;
    const double y = repeatY ? bg.clip_box.y : bg.position_y;
    const double w = repeatX ? bg.clip_box.width : bg.image_size.width;
    const double h = repeatY ? bg.clip_box.height : bg.image_size.height;
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
  }
  cairo_restore(cr);
}

void PaintContainer::draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& b, const litehtml::position& box, bool) {
  auto* cr = reinterpret_cast<cairo_t*>(hdc);
  cairo_save(cr);
  ApplyClips(cr);
  const bool uniform = Drawn(b.left) && Same(b.left, b.top) && Same(b.left, b.right) && Same(b.left, b.bottom);
  if (uniform && HasRadius(b.radius)) {
    // A rounded border: the ring between the outer outline and the inner one.
    const int w = b.left.width;
    litehtml::border_radiuses inner = b.radius;
    for (int* r : {&inner.top_left_x, &inner.top_left_y, &inner.top_right_x, &inner.top_right_y, &inner.bottom_right_x,
                   &inner.bottom_right_y, &inner.bottom_left_x, &inner.bottom_left_y}) {
      *r = std::max(0, *r - w);
    }
    RoundedRectangle(cr, box, b.radius);
    RoundedRectangle(cr, litehtml::position(box.x + w, box.y + w, box.width - 2 * w, box.height - 2 * w), inner);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    SetColor(cr, b.left.color);
    cairo_fill(cr);
    cairo_restore(cr);
    return;
  }
  // Each side a trapezoid, so corners of two colours meet on the diagonal.
  const double x0 = box.x, y0 = box.y, x1 = box.right(), y1 = box.bottom();
  auto side = [cr](const litehtml::border& border, std::initializer_list<double> points) {
    if (!Drawn(border)) return;
    const double* p = points.begin();
    cairo_move_to(cr, p[0], p[1]);
    for (size_t i = 2; i < points.size(); i += 2) cairo_line_to(cr, p[i], p[i + 1]);
    cairo_close_path(cr);
    SetColor(cr, border.color);
    cairo_fill(cr);
  };
  side(b.top, {x0, y0, x1, y0, x1 - b.right.width, y0 + b.top.width, x0 + b.left.width, y0 + b.top.width});
  side(b.bottom, {x0, y1, x1, y1, x1 - b.right.width, y1 - b.bottom.width, x0 + b.left.width, y1 - b.bottom.width});
  side(b.left, {x0, y0, x0 + b.left.width, y0 + b.top.width, x0 + b.left.width, y1 - b.bottom.width, x0, y1});
  side(b.right, {x1, y0, x1 - b.right.width, y0 + b.top.width, x1 - b.right.width, y1 - b.bottom.width, x1, y1});
  cairo_restore(cr);
}

void PaintContainer::transform_text(litehtml::tstring& text, litehtml::text_transform tt) {
  if (tt == litehtml::text_transform_none || text.empty()) return;
  std::wstring wide = Utf8ToWide(text);
  for (size_t i = 0; i < wide.size(); ++i) {
    const bool first = i == 0 || iswspace(wide[i - 1]);
    if (tt == litehtml::text_transform_uppercase || (tt == litehtml::text_transform_capitalize && first)) {
      wide[i] = static_cast<wchar_t>(towupper(wide[i]));
    } else if (tt == litehtml::text_transform_lowercase) {
      wide[i] = static_cast<wchar_t>(towlower(wide[i]));
    }
  }
  text = WideToUtf8(wide);
}

void PaintContainer::set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool, bool) {
  clips_.push_back(pos);
}

void PaintContainer::del_clip() {
  if (!clips_.empty()) clips_.pop_back();
}

void PaintContainer::ApplyClips(cairo_t* cr) const {
  for (const litehtml::position& clip : clips_) {
    cairo_rectangle(cr, clip.x, clip.y, clip.width, clip.height);
    cairo_clip(cr);
  }
}

void PaintContainer::get_client_rect(litehtml::position& client) const { client = litehtml::position(0, 0, width_, height_); }

void PaintContainer::get_media_features(litehtml::media_features& media) const {
  media.type = litehtml::media_type_screen;
  media.width = media.device_width = width_;
  media.height = media.device_height = height_;
  media.color = 8;
  media.resolution = 96;
}

void PaintContainer::get_language(litehtml::tstring& language, litehtml::tstring& culture) const {
  language = "en";
  culture.clear();
}

}  // namespace Html
}  // namespace Platform
