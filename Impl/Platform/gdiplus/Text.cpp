#include <cairo.h>
#include <pango/pangocairo.h>

#include <cwchar>

#include "Platform/gdi/Fonts.h"
#include "Platform/gdiplus/GdiPlus.h"
#include "Platform/gdiplus/PenStroke.h"
#include "Platform/kernel/CodePages.h"

namespace Gdiplus {
namespace {

PangoContext* MeasureContext() {
  thread_local PangoContext* context = [] {
    PangoContext* made = pango_font_map_create_context(pango_cairo_font_map_get_default());
    pango_cairo_context_set_resolution(made, 96);
    return made;
  }();
  return context;
}

// A line feed at the very end opens no line of its own, as on Windows.
std::string LayoutText(const WCHAR* text, INT length) {
  std::wstring wide = length < 0 ? std::wstring(text) : std::wstring(text, static_cast<size_t>(length));
  if (!wide.empty() && wide.back() == L'\n') wide.pop_back();
  if (!wide.empty() && wide.back() == L'\r') wide.pop_back();
  return Platform::WideToUtf8(wide);
}

PangoLayout* MakeLayout(PangoContext* context, const WCHAR* text, INT length, const Font& font, const RectF& box) {
  PangoLayout* layout = pango_layout_new(context);
  pango_layout_set_font_description(layout, static_cast<const PangoFontDescription*>(font.Description()));
  if (box.Width > 0) {
    pango_layout_set_width(layout, static_cast<int>(box.Width * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  }
  const std::string utf8 = LayoutText(text, length);
  pango_layout_set_text(layout, utf8.c_str(), static_cast<int>(utf8.size()));
  PangoAttrList* attributes = pango_attr_list_new();
  if (font.GetStyle() & FontStyleUnderline) pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
  if (font.GetStyle() & FontStyleStrikeout) pango_attr_list_insert(attributes, pango_attr_strikethrough_new(TRUE));
  pango_layout_set_attributes(layout, attributes);
  pango_attr_list_unref(attributes);
  return layout;
}

}  // namespace

Font::Font(const WCHAR* familyName, REAL emSize, INT style, Unit unit) : size_(emSize), style_(style) {
  PangoFontDescription* description = pango_font_description_new();
  const std::string families = Platform::FontFamilies(familyName ? familyName : L"");
  pango_font_description_set_family(description, families.c_str());
  const double pixels = unit == UnitPixel || unit == UnitWorld || unit == UnitDisplay ? emSize : emSize * 96.0 / 72.0;
  pango_font_description_set_absolute_size(description, pixels * PANGO_SCALE);
  pango_font_description_set_weight(description, style & FontStyleBold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(description, style & FontStyleItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  description_ = description;
}

Font::~Font() { pango_font_description_free(static_cast<PangoFontDescription*>(description_)); }

Status Graphics::MeasureString(const WCHAR* text, INT length, const Font* font, const RectF& box, const StringFormat*,
                               RectF* bounds) const {
  if (!text || !font || !bounds) return status_ = InvalidParameter;
  PangoLayout* layout = MakeLayout(MeasureContext(), text, length, *font, box);
  int width = 0, height = 0;
  pango_layout_get_pixel_size(layout, &width, &height);
  g_object_unref(layout);
  if (LayoutText(text, length).empty()) width = 0;
  *bounds = RectF(box.X, box.Y, static_cast<REAL>(width), static_cast<REAL>(height));
  if (box.Height > 0 && bounds->Height > box.Height) bounds->Height = box.Height;
  return Ok;
}

Status Graphics::DrawString(const WCHAR* text, INT length, const Font* font, const RectF& box, const StringFormat*,
                            const Brush* brush) {
  if (!text || !font || !Ready(brush)) return status_ = InvalidParameter;
  PangoLayout* layout = MakeLayout(pango_cairo_create_context(cr_), text, length, *font, box);
  PangoContext* context = pango_layout_get_context(layout);
  pango_cairo_context_set_resolution(context, 96);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, textHint_ == TextRenderingHintSingleBitPerPixel ||
                                                    textHint_ == TextRenderingHintSingleBitPerPixelGridFit
                                                ? CAIRO_ANTIALIAS_NONE
                                                : CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
  pango_layout_context_changed(layout);
  cairo_save(cr_);
  if (box.Width > 0 && box.Height > 0) {
    cairo_rectangle(cr_, box.X, box.Y, box.Width, box.Height);
    cairo_clip(cr_);
  }
  Platform::gdiplus::SetColour(cr_, brush->GetFillColor());
  cairo_move_to(cr_, box.X, box.Y);
  pango_cairo_show_layout(cr_, layout);
  cairo_restore(cr_);
  g_object_unref(context);
  g_object_unref(layout);
  return Ok;
}

}  // namespace Gdiplus
