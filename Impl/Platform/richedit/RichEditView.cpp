// The view: the text laid out with pango (runs in their formats, pictures in line), painted
// with the selection, the blinking caret and a scroll bar in the desktop theme's colours.
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "Platform/gdi/DibRows.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/richedit/RichEditControl.h"

namespace Platform {
namespace richedit {

namespace {

const int kPadding = 4;
const int kBarWidth = 10;

struct Rgb {
  double r, g, b;
};
Rgb Colour(COLORREF c) { return Rgb{(c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0}; }
guint16 Pango16(BYTE v) { return static_cast<guint16>(v * 257); }

// The desktop theme's colours, and those of its high-contrast form (every text in one strong
// colour, whatever colour its format asks for).
struct Palette {
  COLORREF background, text, link, selection, selectionText, selectionIdle, track, thumb;
  bool forceText;
};

const Palette& Colours() {
  static const Palette screen{RGB(0xff, 0xff, 0xff), RGB(0x1f, 0x29, 0x33), RGB(0x1d, 0x5f, 0xc4),
                              RGB(0xdb, 0xe7, 0xfb), RGB(0x10, 0x24, 0x3f), RGB(0xe1, 0xe5, 0xeb),
                              RGB(0xee, 0xf1, 0xf5), RGB(0xb4, 0xb7, 0xbb), false};
  static const Palette contrast{RGB(0, 0, 0), RGB(0xff, 0xff, 0xff), RGB(0xff, 0xff, 0x00),
                                RGB(0x00, 0xff, 0xff), RGB(0, 0, 0), RGB(0x00, 0xff, 0xff),
                                RGB(0, 0, 0), RGB(0xff, 0xff, 0xff), true};
  HIGHCONTRASTW state{sizeof(HIGHCONTRASTW), 0, nullptr};
  SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof state, &state, 0);
  return (state.dwFlags & HCF_HIGHCONTRASTON) ? contrast : screen;
}

PangoContext* Context() {
  thread_local PangoContext* context = [] {
    PangoContext* made = pango_font_map_create_context(pango_cairo_font_map_get_default());
    pango_cairo_context_set_resolution(made, 96);
    return made;
  }();
  return context;
}

// Windows' Chinese face names (and any face this desktop lacks) fall back on Noto CJK, so the
// stored face name stays the one other clients read.
std::string Families(const wchar_t* face) {
  std::string families = WideToUtf8(face);
  families.erase(std::remove(families.begin(), families.end(), ','), families.end());
  return families + ",Noto Sans CJK SC,Noto Sans,sans-serif";
}

void Fill(cairo_t* cr, const RECT& r, COLORREF c) {
  const Rgb rgb = Colour(c);
  cairo_set_source_rgb(cr, rgb.r, rgb.g, rgb.b);
  cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
  cairo_fill(cr);
}

void Insert(PangoAttrList* list, PangoAttribute* attribute, guint from, guint to) {
  attribute->start_index = from;
  attribute->end_index = to;
  pango_attr_list_insert(list, attribute);
}

void AddColour(PangoAttrList* list, COLORREF c, guint from, guint to, bool background) {
  const guint16 r = Pango16(c & 0xFF), g = Pango16((c >> 8) & 0xFF), b = Pango16((c >> 16) & 0xFF);
  Insert(list, background ? pango_attr_background_new(r, g, b) : pango_attr_foreground_new(r, g, b), from, to);
}

void AddFormat(PangoAttrList* list, const CHARFORMAT2W& f, guint from, guint to, bool link) {
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, Families(f.szFaceName).c_str());
  pango_font_description_set_size(font, std::max<LONG>(1, f.yHeight) * PANGO_SCALE / 20);
  pango_font_description_set_weight(font, (f.dwEffects & CFE_BOLD) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(font, (f.dwEffects & CFE_ITALIC) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  Insert(list, pango_attr_font_desc_new(font), from, to);
  pango_font_description_free(font);
  if ((f.dwEffects & CFE_UNDERLINE) || link) Insert(list, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), from, to);
  if (f.dwEffects & CFE_STRIKEOUT) Insert(list, pango_attr_strikethrough_new(TRUE), from, to);
  if (f.yOffset != 0) Insert(list, pango_attr_rise_new(static_cast<int>(f.yOffset * PANGO_SCALE * 96 / 1440)), from, to);
  const Palette& p = Colours();
  const COLORREF colour = link ? p.link : (p.forceText || (f.dwEffects & CFE_AUTOCOLOR)) ? p.text : f.crTextColor;
  AddColour(list, colour, from, to, false);
}

bool InLink(const std::vector<CHARRANGE>& links, LONG cp) {
  return std::any_of(links.begin(), links.end(), [cp](const CHARRANGE& l) { return cp >= l.cpMin && cp < l.cpMax; });
}

bool SameLook(const Cell& a, const Cell& b) {
  return std::memcmp(&a.format, &b.format, sizeof(CHARFORMAT2W)) == 0;
}


}  // namespace

RECT Control::TextArea() {
  RECT client{};
  GetClientRect(window_, &client);
  RECT area{client.left + kPadding, client.top + kPadding, client.right - kPadding, client.bottom - kPadding};
  if (style_ & WS_VSCROLL) area.right -= kBarWidth;
  if (area.right < area.left) area.right = area.left;
  if (area.bottom < area.top) area.bottom = area.top;
  return area;
}

void Control::DropLayout() {
  if (layout_) g_object_unref(layout_);
  layout_ = nullptr;
}

PangoLayout* Control::Layout() {
  const RECT area = TextArea();
  const int width = area.right - area.left;
  if (layout_ && layoutWidth_ == width) return layout_;
  DropLayout();
  layoutWidth_ = width;
  const Cells& cells = doc_.Content();
  std::string text;
  PangoAttrList* list = pango_attr_list_new();
  const CHARRANGE selection = doc_.Selection();
  std::vector<guint> at(cells.size() + 1, 0);
  for (size_t i = 0; i < cells.size(); ++i) {
    at[i] = static_cast<guint>(text.size());
    const wchar_t c = cells[i].ch == L'\r' ? L'\n' : cells[i].ch;
    text += WideToUtf8(std::wstring(1, c));
  }
  at[cells.size()] = static_cast<guint>(text.size());
  size_t run = 0;
  for (size_t i = 1; i <= cells.size(); ++i) {
    const bool link = InLink(links_, static_cast<LONG>(run));
    if (i < cells.size() && SameLook(cells[i], cells[run]) && InLink(links_, static_cast<LONG>(i)) == link) continue;
    AddFormat(list, cells[run].format, at[run], at[i], link);
    run = i;
  }
  if (cells.empty()) AddFormat(list, doc_.DefaultFormat(), 0, 0, false);
  for (size_t i = 0; i < cells.size(); ++i) {
    if (!cells[i].object) continue;
    const SIZE size = cells[i].object->Size();
    PangoRectangle box{0, -size.cy * PANGO_SCALE, size.cx * PANGO_SCALE, size.cy * PANGO_SCALE};
    Insert(list, pango_attr_shape_new(&box, &box), at[i], at[i + 1]);
  }
  if (selection.cpMin < selection.cpMax) {
    const guint from = at[static_cast<size_t>(selection.cpMin)], to = at[static_cast<size_t>(selection.cpMax)];
    AddColour(list, focused_ ? Colours().selection : Colours().selectionIdle, from, to, true);
    AddColour(list, Colours().selectionText, from, to, false);
  }
  layout_ = pango_layout_new(Context());
  pango_layout_set_text(layout_, text.c_str(), static_cast<int>(text.size()));
  pango_layout_set_attributes(layout_, list);
  pango_attr_list_unref(list);
  if (style_ & ES_MULTILINE) {
    pango_layout_set_width(layout_, std::max(1, width) * PANGO_SCALE);
    pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
  }
  if (cells.empty()) {
    // An empty box still has a line of the default format's height, for the caret.
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, Families(doc_.DefaultFormat().szFaceName).c_str());
    pango_font_description_set_size(font, std::max<LONG>(1, doc_.DefaultFormat().yHeight) * PANGO_SCALE / 20);
    pango_layout_set_font_description(layout_, font);
    pango_font_description_free(font);
  }
  return layout_;
}

namespace {

// The byte index of a character position in the layout's text.
int ByteOf(PangoLayout* layout, LONG cp) {
  const char* text = pango_layout_get_text(layout);
  return static_cast<int>(g_utf8_offset_to_pointer(text, cp) - text);
}

LONG CpOf(PangoLayout* layout, int byte) {
  return static_cast<LONG>(g_utf8_pointer_to_offset(pango_layout_get_text(layout), pango_layout_get_text(layout) + byte));
}

}  // namespace

LONG Control::HitTest(POINT client) {
  PangoLayout* layout = Layout();
  const RECT area = TextArea();
  int index = 0;
  int trailing = 0;
  pango_layout_xy_to_index(layout, (client.x - area.left) * PANGO_SCALE, (client.y - area.top + scrollY_) * PANGO_SCALE,
                           &index, &trailing);
  return std::min(doc_.Length(), CpOf(layout, index) + trailing);
}

RECT Control::CaretRect() {
  PangoLayout* layout = Layout();
  const RECT area = TextArea();
  PangoRectangle strong{};
  pango_layout_get_cursor_pos(layout, ByteOf(layout, doc_.Caret()), &strong, nullptr);
  const LONG x = area.left + PANGO_PIXELS(strong.x);
  const LONG y = area.top - scrollY_ + PANGO_PIXELS(strong.y);
  return RECT{x, y, x + 1, y + std::max(1, PANGO_PIXELS(strong.height))};
}

int Control::ContentHeight() {
  int width = 0;
  int height = 0;
  pango_layout_get_pixel_size(Layout(), &width, &height);
  return height;
}

int Control::LineHeight() {
  PangoLayoutLine* line = pango_layout_get_line_readonly(Layout(), 0);
  PangoRectangle logical{};
  if (line) pango_layout_line_get_pixel_extents(line, nullptr, &logical);
  return std::max(logical.height, 8);
}

void Control::ScrollTo(LONG y) {
  const RECT area = TextArea();
  const LONG most = std::max<LONG>(0, ContentHeight() - (area.bottom - area.top));
  const LONG clamped = std::max<LONG>(0, std::min(y, most));
  if (clamped == scrollY_) return;
  scrollY_ = clamped;
  InvalidateRect(window_, nullptr, FALSE);
}

void Control::ScrollCaretIntoView() {
  caretToView_ = false;
  const RECT area = TextArea();
  const RECT caret = CaretRect();
  if (caret.top < area.top) ScrollTo(scrollY_ - (area.top - caret.top));
  else if (caret.bottom > area.bottom) ScrollTo(scrollY_ + (caret.bottom - area.bottom));
}

namespace {

void PaintPicture(cairo_t* cr, HBITMAP picture, double x, double y) {
  int width = 0, height = 0;
  const std::vector<BYTE> rows = Platform::BitmapBgraRows(picture, &width, &height);
  if (rows.empty()) return;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_surface_flush(surface);
  // A picture whose alpha bytes are all zero has none: it is opaque. Cairo takes colours
  // premultiplied by their alpha.
  bool hasAlpha = false;
  for (size_t i = 3; i < rows.size() && !hasAlpha; i += 4) hasAlpha = rows[i] != 0;
  const int stride = cairo_image_surface_get_stride(surface);
  unsigned char* pixels = cairo_image_surface_get_data(surface);
  for (int row = 0; row < height; ++row) {
    const BYTE* from = &rows[static_cast<size_t>(row) * static_cast<size_t>(width) * 4];
    unsigned char* to = pixels + row * stride;
    for (int col = 0; col < width * 4; col += 4) {
      const unsigned alpha = hasAlpha ? from[col + 3] : 0xFF;
      for (int k = 0; k < 3; ++k) to[col + k] = static_cast<unsigned char>(from[col + k] * alpha / 0xFF);
      to[col + 3] = static_cast<unsigned char>(alpha);
    }
  }
  cairo_surface_mark_dirty(surface);
  cairo_set_source_surface(cr, surface, x, y);
  cairo_paint(cr);
  cairo_surface_destroy(surface);
}

}  // namespace

void Control::Paint(cairo_t* cr) {
  if (caretToView_) ScrollCaretIntoView();
  RECT client{};
  GetClientRect(window_, &client);
  const Palette& colours = Colours();
  Fill(cr, client, colours.background);
  PangoLayout* layout = Layout();
  const RECT area = TextArea();
  cairo_save(cr);
  cairo_rectangle(cr, client.left, area.top, client.right - client.left, area.bottom - area.top);
  cairo_clip(cr);
  cairo_translate(cr, area.left, area.top - scrollY_);
  pango_cairo_update_context(cr, pango_layout_get_context(layout));
  pango_layout_context_changed(layout);
  pango_cairo_show_layout(cr, layout);
  const CHARRANGE selection = doc_.Selection();
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  do {
    PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
    if (!run) continue;
    const LONG cp = CpOf(layout, run->item->offset);
    if (cp >= doc_.Length() || !doc_.Content()[static_cast<size_t>(cp)].object) continue;
    const Embedded& object = *doc_.Content()[static_cast<size_t>(cp)].object;
    PangoRectangle logical{};
    pango_layout_iter_get_run_extents(iter, nullptr, &logical);
    const double x = PANGO_PIXELS(logical.x);
    const double y = PANGO_PIXELS(pango_layout_iter_get_baseline(iter)) - object.Size().cy;
    PaintPicture(cr, object.Picture(), x, y);
    if (cp >= selection.cpMin && cp < selection.cpMax) {
      const Rgb tint = Colour(colours.selection);
      cairo_set_source_rgba(cr, tint.r * 0.6, tint.g * 0.6, tint.b * 0.9, 0.45);
      cairo_rectangle(cr, x, y, object.Size().cx, object.Size().cy);
      cairo_fill(cr);
    }
  } while (pango_layout_iter_next_run(iter));
  pango_layout_iter_free(iter);
  cairo_restore(cr);
  if (focused_ && caretShown_ && selection.cpMin == selection.cpMax) Fill(cr, CaretRect(), colours.text);
  const LONG view = area.bottom - area.top;
  const LONG content = ContentHeight();
  if (!(style_ & WS_VSCROLL) || content <= view) return;
  const RECT track{client.right - kBarWidth, client.top, client.right, client.bottom};
  Fill(cr, track, colours.track);
  const LONG trackHeight = track.bottom - track.top;
  const LONG thumbHeight = std::max<LONG>(16, trackHeight * view / content);
  const LONG top = track.top + (trackHeight - thumbHeight) * scrollY_ / std::max<LONG>(1, content - view);
  Fill(cr, RECT{track.left + 2, top, track.right - 2, top + thumbHeight}, colours.thumb);
}

}  // namespace richedit
}  // namespace Platform
