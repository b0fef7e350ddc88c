#include "Platform/user/StdControls.h"

#include <cairo.h>
#include <gdk/gdk.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <pango/pangocairo.h>

#include <string>

#include "Platform/kernel/CodePages.h"
#include "Platform/user/DialogTemplate.h"
#include "Platform/user/MessageQueue.h"
#include "Platform/user/Messages.h"
#include "Platform/user/Paint.h"
#include "Platform/user/SystemSettings.h"
#include "Platform/user/Window.h"
#include "Platform/user/WindowIcon.h"
#include "Platform/user/WindowState.h"

namespace Platform {
namespace {

const wchar_t kIconProp[] = L"Platform.StaticIcon";

struct Palette {
  COLORREF text, muted, field, border, button, primary, primaryText, focus;
};

// The theme's text, muted text, surface, border, button and primary colours.
const Palette& Colours() {
  static const Palette screen{0x33291f, 0x75665b, 0xffffff, 0xd9cfc8, 0xffffff, 0xc96325, 0xffffff, 0xe69b6d};
  static const Palette contrast{0xffffff, 0xffffff, 0x000000, 0xffffff, 0x000000, 0x00ffff, 0x000000, 0x00ffff};
  HIGHCONTRASTW state{sizeof(HIGHCONTRASTW), 0, nullptr};
  SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof state, &state, 0);
  return (state.dwFlags & HCF_HIGHCONTRASTON) ? contrast : screen;
}

void SetColour(cairo_t* cr, COLORREF c) {
  cairo_set_source_rgb(cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0);
}

void RoundedBox(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -G_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, G_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, G_PI / 2, G_PI);
  cairo_arc(cr, x + r, y + r, r, G_PI, 3 * G_PI / 2);
  cairo_close_path(cr);
}

std::wstring TextOf(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  GetWindowTextW(window, &text[0], length + 1);
  text.resize(static_cast<size_t>(length));
  return text;
}

// Text in the box: one line centred, or wrapped from the top left.
void Text(cairo_t* cr, const std::wstring& text, const RECT& box, bool centred, bool wrap, COLORREF colour) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_from_string("Noto Sans, Noto Sans CJK SC, sans-serif");
  pango_font_description_set_absolute_size(font, 12 * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  const std::string utf8 = WideToUtf8(text);
  pango_layout_set_text(layout, utf8.c_str(), static_cast<int>(utf8.size()));
  pango_layout_set_width(layout, (box.right - box.left) * PANGO_SCALE);
  if (wrap) pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  else pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
  pango_layout_set_alignment(layout, centred ? PANGO_ALIGN_CENTER : PANGO_ALIGN_LEFT);
  int w = 0, h = 0;
  pango_layout_get_pixel_size(layout, &w, &h);
  SetColour(cr, colour);
  cairo_move_to(cr, box.left, wrap ? box.top : box.top + (box.bottom - box.top - h) / 2.0);
  pango_cairo_show_layout(cr, layout);
  g_object_unref(layout);
}

// A button's "&" marks its access key and is not shown; "&&" shows one "&".
std::wstring WithoutMnemonic(const std::wstring& text) {
  std::wstring shown;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'&' && i + 1 < text.size()) ++i;
    shown += text[i];
  }
  return shown;
}

LONG StyleOf(HWND window) { return GetWindowLongW(window, GWL_STYLE); }

void PaintButton(HWND window, cairo_t* cr) {
  const Palette& p = Colours();
  RECT client{};
  GetClientRect(window, &client);
  const LONG style = StyleOf(window);
  if ((style & BS_TYPEMASK) == BS_GROUPBOX) {
    SetColour(cr, p.border);
    cairo_set_line_width(cr, 1);
    RoundedBox(cr, 0.5, 8.5, client.right - 1, client.bottom - 9, 4);
    cairo_stroke(cr);
    Text(cr, L" " + TextOf(window) + L" ", RECT{8, 0, client.right - 8, 16}, false, false, p.muted);
    return;
  }
  const bool primary = (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  RoundedBox(cr, 0.5, 0.5, client.right - 1, client.bottom - 1, 4);
  SetColour(cr, primary ? p.primary : p.button);
  cairo_fill_preserve(cr);
  SetColour(cr, primary ? p.primary : p.border);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  const COLORREF text = !IsWindowEnabled(window) ? p.muted : primary ? p.primaryText : p.text;
  Text(cr, WithoutMnemonic(TextOf(window)), client, true, false, text);
}

void PaintStaticIcon(HWND window, cairo_t* cr) {
  RECT client{};
  GetClientRect(window, &client);
  PaintIcon(cr, static_cast<HICON>(GetPropW(window, kIconProp)), client);
}

void PaintStatic(HWND window, cairo_t* cr) {
  if ((StyleOf(window) & SS_TYPEMASK) == SS_ICON) {
    PaintStaticIcon(window, cr);
    return;
  }
  RECT client{};
  GetClientRect(window, &client);
  Text(cr, TextOf(window), client, (StyleOf(window) & SS_TYPEMASK) == SS_CENTER, true, Colours().text);
}

void Click(HWND window) {
  HWND parent = GetParent(window);
  if (!parent || !IsWindowEnabled(window)) return;
  const int id = GetDlgCtrlID(window);
  SendMessageW(parent, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(window));
}

LRESULT CALLBACK ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      if (cairo_t* cr = PaintContext()) PaintButton(window, cr);
      return 0;
    case WM_LBUTTONUP:
      if ((StyleOf(window) & BS_TYPEMASK) != BS_GROUPBOX) Click(window);
      return 0;
    case BM_CLICK:
      Click(window);
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE || wParam == VK_RETURN) Click(window);
      // In a dialog, Escape is its Cancel.
      if (wParam == VK_ESCAPE && GetParent(window)) SendMessageW(GetParent(window), WM_COMMAND, IDCANCEL, 0);
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      if (cairo_t* cr = PaintContext()) PaintStatic(window, cr);
      return 0;
    case STM_SETICON: {
      HANDLE previous = GetPropW(window, kIconProp);
      SetPropW(window, kIconProp, reinterpret_cast<HANDLE>(wParam));
      InvalidateRect(window, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(previous);
    }
    case STM_GETICON:
      return reinterpret_cast<LRESULT>(GetPropW(window, kIconProp));
    case WM_NCDESTROY:
      RemovePropW(window, kIconProp);
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

ATOM Register(const wchar_t* name, WNDPROC proc) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = proc;
  wc.lpszClassName = name;
  return RegisterClassExW(&wc);
}

}  // namespace

void RegisterStandardControls() {
  static const bool registered = [] {
    Register(L"Button", &ButtonProc);
    Register(L"Static", &StaticProc);
    return true;
  }();
  (void)registered;
}

void PaintEditField(HWND window, cairo_t* cr) {
  const Palette& p = Colours();
  RECT client{};
  GetClientRect(window, &client);
  RoundedBox(cr, 0.5, 0.5, client.right - 1, client.bottom - 1, 4);
  SetColour(cr, p.field);
  cairo_fill_preserve(cr);
  SetColour(cr, GetFocus() == window ? p.focus : p.border);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

COLORREF EditTextColour() { return Colours().text; }

void PaintIcon(cairo_t* cr, HICON icon, const RECT& box) {
  const std::string* bytes = IconBytes(icon);
  if (!bytes || bytes->empty() || box.right <= box.left || box.bottom <= box.top) return;
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  gdk_pixbuf_loader_set_size(loader, box.right - box.left, box.bottom - box.top);
  if (gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes->data()), bytes->size(), nullptr) &&
      gdk_pixbuf_loader_close(loader, nullptr)) {
    if (GdkPixbuf* picture = gdk_pixbuf_loader_get_pixbuf(loader)) {
      gdk_cairo_set_source_pixbuf(cr, picture, box.left, box.top);
      cairo_paint(cr);
    }
  }
  g_object_unref(loader);
}

}  // namespace Platform
