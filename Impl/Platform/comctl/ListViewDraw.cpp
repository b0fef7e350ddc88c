// The list view's look on the client's theme and its use by mouse and keys.
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>

#include "Platform/comctl/ImagePaint.h"
#include "Platform/comctl/ListViewModel.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/user/InputState.h"
#include "Platform/user/User.h"

namespace Platform {
namespace ListView {
namespace {

struct Palette {
  COLORREF background, text, header, headerText, divider, border, selection, selectionText, selectionIdle, track,
      thumb, focus;
};

// The theme's surface, text, status bar, divider, border, selection and scroll colours.
const Palette& Colours() {
  static const Palette screen{RGB(0xff, 0xff, 0xff), RGB(0x1f, 0x29, 0x33), RGB(0xe9, 0xed, 0xf2),
                              RGB(0x5b, 0x66, 0x75), RGB(0xe1, 0xe5, 0xeb), RGB(0xc8, 0xcf, 0xd9),
                              RGB(0xdb, 0xe7, 0xfb), RGB(0x10, 0x24, 0x3f), RGB(0xe1, 0xe5, 0xeb),
                              RGB(0xee, 0xf1, 0xf5), RGB(0xb4, 0xb7, 0xbb), RGB(0x6d, 0x9b, 0xe6)};
  static const Palette contrast{RGB(0, 0, 0),          RGB(0xff, 0xff, 0xff), RGB(0, 0, 0),
                                RGB(0xff, 0xff, 0x00), RGB(0xff, 0xff, 0xff), RGB(0xff, 0xff, 0xff),
                                RGB(0x00, 0xff, 0xff), RGB(0, 0, 0),          RGB(0x00, 0xff, 0xff),
                                RGB(0, 0, 0),          RGB(0xff, 0xff, 0xff), RGB(0xff, 0xff, 0x00)};
  HIGHCONTRASTW state{sizeof(HIGHCONTRASTW), 0, nullptr};
  SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof state, &state, 0);
  return (state.dwFlags & HCF_HIGHCONTRASTON) ? contrast : screen;
}

void SetColour(cairo_t* cr, COLORREF c) {
  cairo_set_source_rgb(cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0);
}

void Fill(cairo_t* cr, double x, double y, double w, double h, COLORREF c) {
  SetColour(cr, c);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
}

// One line of text in the box, cut with an ellipsis, aligned as the column is.
void Text(cairo_t* cr, const std::wstring& text, double x, double y, double w, double h, int format, COLORREF c,
          bool bold) {
  if (w <= 0) return;
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_from_string("Noto Sans, Noto Sans CJK SC, sans-serif");
  pango_font_description_set_absolute_size(font, 12 * PANGO_SCALE);
  if (bold) pango_font_description_set_weight(font, PANGO_WEIGHT_SEMIBOLD);
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  const std::string utf8 = WideToUtf8(text);
  pango_layout_set_text(layout, utf8.c_str(), static_cast<int>(utf8.size()));
  pango_layout_set_width(layout, static_cast<int>(w * PANGO_SCALE));
  pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
  pango_layout_set_alignment(layout, format == LVCFMT_CENTER  ? PANGO_ALIGN_CENTER
                                     : format == LVCFMT_RIGHT ? PANGO_ALIGN_RIGHT
                                                              : PANGO_ALIGN_LEFT);
  int textWidth = 0, textHeight = 0;
  pango_layout_get_pixel_size(layout, &textWidth, &textHeight);
  SetColour(cr, c);
  cairo_move_to(cr, x, y + (h - textHeight) / 2);
  pango_cairo_show_layout(cr, layout);
  g_object_unref(layout);
}

const int kPad = 6;
const int kIcon = 16;

void PaintHeader(const View& view, cairo_t* cr, int width, const Palette& p) {
  Fill(cr, 0, 0, width, LISTVIEW_HEADER_HEIGHT, p.header);
  int left = 0;
  for (const Column& column : view.columns) {
    Text(cr, column.text, left + kPad, 0, column.width - 2 * kPad, LISTVIEW_HEADER_HEIGHT, column.format, p.headerText,
         true);
    left += column.width;
    Fill(cr, left - 1, 4, 1, LISTVIEW_HEADER_HEIGHT - 8, p.border);
  }
  Fill(cr, 0, LISTVIEW_HEADER_HEIGHT - 1, width, 1, p.border);
}

void PaintRow(const View& view, cairo_t* cr, const Row& row, int y, int width, bool focused, const Palette& p) {
  const bool selected = (row.state & LVIS_SELECTED) != 0;
  if (selected) Fill(cr, 0, y, width, LISTVIEW_ROW_HEIGHT, focused ? p.selection : p.selectionIdle);
  const COLORREF text = selected ? p.selectionText : p.text;
  int left = 0;
  for (size_t c = 0; c < view.columns.size(); ++c) {
    const Column& column = view.columns[c];
    int x = left + kPad;
    if (c == 0 && view.images[LVSIL_SMALL]) {
      DrawListImage(view.images[LVSIL_SMALL], row.image, cr, x, y + (LISTVIEW_ROW_HEIGHT - kIcon) / 2);
      x += kIcon + 4;
    }
    const std::wstring& cell = c < row.texts.size() ? row.texts[c] : std::wstring();
    Text(cr, cell, x, y, left + column.width - kPad - x, LISTVIEW_ROW_HEIGHT, column.format, text, false);
    left += column.width;
  }
  if (focused && (row.state & LVIS_FOCUSED)) {
    SetColour(cr, p.focus);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, 0.5, y + 0.5, width - 1, LISTVIEW_ROW_HEIGHT - 1);
    cairo_stroke(cr);
  }
}

void PaintScrollBar(const View& view, cairo_t* cr, const RECT& client, const Palette& p) {
  const int shown = VisibleRows(view);
  const int rows = static_cast<int>(view.rows.size());
  if (!(GetWindowLongW(view.window, GWL_STYLE) & WS_VSCROLL) || rows <= shown) return;
  const int x = client.right - LISTVIEW_SCROLLBAR_WIDTH;
  const int trackTop = LISTVIEW_HEADER_HEIGHT, trackHeight = client.bottom - trackTop;
  Fill(cr, x, trackTop, LISTVIEW_SCROLLBAR_WIDTH, trackHeight, p.track);
  const int thumb = std::max(16, trackHeight * shown / rows);
  const int top = trackTop + (trackHeight - thumb) * view.top / std::max(1, rows - shown);
  Fill(cr, x + 2, top, LISTVIEW_SCROLLBAR_WIDTH - 4, thumb, p.thumb);
}

bool Has(const View& view, DWORD style) { return (GetWindowLongW(view.window, GWL_STYLE) & style) != 0; }

}  // namespace

void Paint(const View& view, cairo_t* cr) {
  const Palette& p = Colours();
  RECT client{};
  GetClientRect(view.window, &client);
  Fill(cr, 0, 0, client.right, client.bottom, p.background);
  const bool focused = GetFocus() == view.window;
  const int width = client.right;
  cairo_save(cr);
  cairo_rectangle(cr, 0, LISTVIEW_HEADER_HEIGHT, width, client.bottom - LISTVIEW_HEADER_HEIGHT);
  cairo_clip(cr);
  for (int i = view.top, y = LISTVIEW_HEADER_HEIGHT; i < static_cast<int>(view.rows.size()) && y < client.bottom;
       ++i, y += LISTVIEW_ROW_HEIGHT)
    PaintRow(view, cr, view.rows[static_cast<size_t>(i)], y, width, focused, p);
  cairo_restore(cr);
  PaintHeader(view, cr, width, p);
  PaintScrollBar(view, cr, client, p);
  if ((GetWindowLongW(view.window, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) || Has(view, WS_BORDER)) {
    SetColour(cr, p.border);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, 0.5, 0.5, client.right - 1, client.bottom - 1);
    cairo_stroke(cr);
  }
}

namespace {

// A click in the header row tells the parent which column was clicked.
void ClickHeader(View& view, int x, int y) {
  int left = 0;
  for (size_t i = 0; i < view.columns.size(); ++i) {
    if (x >= left && x < left + view.columns[i].width) {
      NMLISTVIEW note{};
      note.hdr = NMHDR{view.window, static_cast<UINT_PTR>(GetDlgCtrlID(view.window)), LVN_COLUMNCLICK};
      note.iItem = -1;
      note.iSubItem = static_cast<int>(i);
      note.ptAction = POINT{x, y};
      SendMessageW(GetParent(view.window), WM_NOTIFY, note.hdr.idFrom, reinterpret_cast<LPARAM>(&note));
      return;
    }
    left += view.columns[i].width;
  }
}

bool Single(const View& view) { return Has(view, LVS_SINGLESEL); }

// Selects `row` as a click or a key with those modifiers would.
void Choose(View& view, int row, bool shift, bool control) {
  if (shift && !Single(view)) {
    const int from = view.anchor >= 0 && view.anchor < static_cast<int>(view.rows.size()) ? view.anchor : row;
    SelectRange(view, from, row, control, row);
  } else if (control && !Single(view)) {
    const bool was = (view.rows[static_cast<size_t>(row)].state & LVIS_SELECTED) != 0;
    SelectRange(view, row, row, true, row);
    if (was) view.rows[static_cast<size_t>(row)].state &= ~LVIS_SELECTED;
    view.anchor = row;
  } else {
    SelectRange(view, row, row, false, row);
    view.anchor = row;
  }
  EnsureVisible(view, row);
}

}  // namespace

bool OnMouseDown(View& view, WPARAM keys, int x, int y) {
  if (y < LISTVIEW_HEADER_HEIGHT) {
    if (y >= 0) ClickHeader(view, x, y);
    return true;
  }
  RECT client{};
  GetClientRect(view.window, &client);
  if (x >= client.right - LISTVIEW_SCROLLBAR_WIDTH && Has(view, WS_VSCROLL) &&
      static_cast<int>(view.rows.size()) > VisibleRows(view)) {
    ScrollTo(view, view.top + (y < client.bottom / 2 ? -VisibleRows(view) : VisibleRows(view)));
    return true;
  }
  const int row = view.top + (y - LISTVIEW_HEADER_HEIGHT) / LISTVIEW_ROW_HEIGHT;
  if (row >= static_cast<int>(view.rows.size())) {
    // Empty space below the rows clears the selection, unless a modifier keeps it.
    if (!(keys & (MK_CONTROL | MK_SHIFT))) SelectRange(view, -1, -1, false, FocusedRow(view));
    return true;
  }
  Choose(view, row, (keys & MK_SHIFT) != 0, (keys & MK_CONTROL) != 0);
  return true;
}

bool OnKeyDown(View& view, WPARAM key) {
  const bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0;
  const int count = static_cast<int>(view.rows.size());
  if (count == 0) return false;
  if (key == 'A' && control) {
    if (!Single(view)) SelectRange(view, 0, count - 1, false, std::max(FocusedRow(view), 0));
    return true;
  }
  const int focus = FocusedRow(view);
  int target = focus;
  switch (key) {
    case VK_UP: target = focus < 0 ? 0 : focus - 1; break;
    case VK_DOWN: target = focus + 1; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = count - 1; break;
    case VK_PRIOR: target = focus - VisibleRows(view); break;
    case VK_NEXT: target = std::max(focus, 0) + VisibleRows(view); break;
    default: return false;
  }
  Choose(view, std::clamp(target, 0, count - 1), shift, false);
  return true;
}

}  // namespace ListView
}  // namespace Platform
