#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Platform/gdi/Fonts.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/GlobalMemory.h"
#include "Platform/user/Clipboard.h"
#include "Platform/user/Edit.h"
#include "Platform/user/Paint.h"
#include "Platform/user/StdControls.h"
#include "Platform/user/Window.h"
#include "Platform/user/WindowState.h"
#include "Platform/user/WindowTable.h"

namespace Platform {
namespace user {
namespace {

const wchar_t kEditProp[] = L"Platform.Edit";
const int kInset = 4;  // between the border and the text

class Edit {
 public:
  Edit(HWND window, DWORD style) : window_(window), style_(style) {}
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  std::wstring Text() const {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window_)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window_, &text[0], static_cast<int>(text.size()))));
    return text;
  }
  void SetText(const std::wstring& text) {
    DefWindowProcW(window_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    InvalidateRect(window_, nullptr, TRUE);
  }
  bool Multiline() const { return (style_ & ES_MULTILINE) != 0; }
  void Replace(const std::wstring& with);
  void Char(wchar_t c);
  void Key(UINT key);
  void Paste();
  int LineCount();
  PangoLayout* Layout(PangoContext* context);
  void Paint(cairo_t* cr);

  HWND window_;
  DWORD style_;
  HFONT font_ = nullptr;
  size_t anchor_ = 0, caret_ = 0;  // the selection, in characters
};

void Edit::Replace(const std::wstring& with) {
  std::wstring text = Text();
  const size_t from = std::min({anchor_, caret_, text.size()});
  const size_t to = std::min(std::max(anchor_, caret_), text.size());
  std::wstring inserted = with;
  if (!Multiline()) inserted = inserted.substr(0, inserted.find_first_of(L"\r\n"));
  text.replace(from, to - from, inserted);
  anchor_ = caret_ = from + inserted.size();
  SetText(text);
}

void Edit::Char(wchar_t c) {
  if (GetWindowLongW(window_, GWL_STYLE) & ES_READONLY) return;
  if (c == L'\b') {
    if (anchor_ == caret_ && caret_ > 0) {
      const std::wstring text = Text();
      // A line break goes as one.
      anchor_ = caret_ >= 2 && text.compare(caret_ - 2, 2, L"\r\n") == 0 ? caret_ - 2 : caret_ - 1;
    }
    Replace(L"");
    return;
  }
  if (c == L'\r' || c == L'\n') {
    if (Multiline() && (style_ & ES_WANTRETURN)) Replace(L"\r\n");
    return;
  }
  if (c >= 0x20 || c == L'\t') Replace(std::wstring(1, c));
}

void Edit::Key(UINT key) {
  const size_t length = Text().size();
  switch (key) {
    case VK_LEFT: caret_ = anchor_ = caret_ > 0 ? caret_ - 1 : 0; break;
    case VK_RIGHT: caret_ = anchor_ = std::min(caret_ + 1, length); break;
    case VK_HOME: caret_ = anchor_ = 0; break;
    case VK_END: caret_ = anchor_ = length; break;
    case VK_DELETE:
      if (anchor_ == caret_) caret_ = std::min(caret_ + 1, length);
      Replace(L"");
      return;
    default: return;
  }
  InvalidateRect(window_, nullptr, FALSE);
}

void Edit::Paste() {
  if (!OpenClipboard(window_)) return;
  HANDLE block = GetClipboardData(CF_UNICODETEXT);
  const auto* chars = block ? static_cast<const wchar_t*>(GlobalLock(block)) : nullptr;
  const std::wstring text = chars ? std::wstring(chars) : std::wstring();
  if (chars) GlobalUnlock(block);
  CloseClipboard();
  if (!text.empty()) Replace(text);
}

PangoLayout* Edit::Layout(PangoContext* context) {
  PangoLayout* layout = pango_layout_new(context);
  PangoFontDescription* description = NewPangoFont(font_);
  pango_layout_set_font_description(layout, description);
  pango_font_description_free(description);
  RECT client{};
  GetClientRect(window_, &client);
  const int width = client.right - client.left - 2 * kInset;
  if (Multiline() && width > 0) {
    pango_layout_set_width(layout, width * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  }
  std::wstring shown = Text();
  if (GetWindowLongW(window_, GWL_STYLE) & ES_PASSWORD) shown.assign(shown.size(), L'\x2022');
  const std::string utf8 = WideToUtf8(shown);
  pango_layout_set_text(layout, utf8.c_str(), static_cast<int>(utf8.size()));
  return layout;
}

int Edit::LineCount() {
  PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
  pango_cairo_context_set_resolution(context, 96);
  PangoLayout* layout = Layout(context);
  const int lines = pango_layout_get_line_count(layout);
  g_object_unref(layout);
  g_object_unref(context);
  return std::max(1, lines);
}

void Edit::Paint(cairo_t* cr) {
  RECT client{};
  GetClientRect(window_, &client);
  cairo_save(cr);
  PaintEditField(window_, cr);
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoLayout* laid = Layout(pango_layout_get_context(layout));
  g_object_unref(layout);
  const COLORREF colour = EditTextColour();
  cairo_set_source_rgb(cr, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0, GetBValue(colour) / 255.0);
  // One line stands in the middle of its box; lines of a multi-line box run from the top.
  int height = 0;
  pango_layout_get_pixel_size(laid, nullptr, &height);
  const double top = Multiline() ? kInset : (client.bottom - height) / 2.0;
  cairo_move_to(cr, kInset, top);
  pango_cairo_show_layout(cr, laid);
  if (GetFocus() == window_) {
    const std::wstring text = Text();
    const int index = static_cast<int>(WideToUtf8(text.substr(0, std::min(caret_, text.size()))).size());
    PangoRectangle caret{};
    pango_layout_get_cursor_pos(laid, index, &caret, nullptr);
    cairo_rectangle(cr, kInset + caret.x / PANGO_SCALE, top + caret.y / PANGO_SCALE, 1, caret.height / PANGO_SCALE);
    cairo_fill(cr);
  }
  g_object_unref(laid);
  cairo_restore(cr);
}

LRESULT Edit::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CHAR: Char(static_cast<wchar_t>(wParam)); return 0;
    case WM_KEYDOWN: Key(static_cast<UINT>(wParam)); return 0;
    case WM_PASTE: Paste(); return 0;
    case WM_SETTEXT: {
      const LRESULT done = DefWindowProcW(window_, message, wParam, lParam);
      // Typing goes on after the text set.
      anchor_ = caret_ = Text().size();
      InvalidateRect(window_, nullptr, TRUE);
      return done;
    }
    case WM_SETFONT:
      font_ = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) InvalidateRect(window_, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(font_);
    case EM_GETSEL: {
      const DWORD from = static_cast<DWORD>(std::min(anchor_, caret_)), to = static_cast<DWORD>(std::max(anchor_, caret_));
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = from;
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = to;
      return static_cast<LRESULT>(MAKELONG(from, to));
    }
    case EM_SETSEL: {
      // -1 as the start removes the selection; -1 as the end reaches the end of the text.
      const size_t length = Text().size();
      const INT_PTR from = static_cast<INT_PTR>(wParam), to = static_cast<INT_PTR>(lParam);
      if (from == -1) {
        anchor_ = caret_;
      } else {
        anchor_ = std::min(static_cast<size_t>(from), length);
        caret_ = to < 0 ? length : std::min(static_cast<size_t>(to), length);
      }
      InvalidateRect(window_, nullptr, FALSE);
      return 0;
    }
    case EM_REPLACESEL: Replace(lParam ? reinterpret_cast<const wchar_t*>(lParam) : L""); return 0;
    case EM_SCROLLCARET: return TRUE;
    case EM_GETLINECOUNT: return LineCount();
    case WM_LBUTTONDOWN:
      SetFocus(window_);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: InvalidateRect(window_, nullptr, FALSE); return 0;
    case WM_PAINT:
      if (cairo_t* cr = PaintContext()) Paint(cr);
      return 0;
    default: return DefWindowProcW(window_, message, wParam, lParam);
  }
}

LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetPropW(window, kEditProp, reinterpret_cast<HANDLE>(new Edit(window, static_cast<DWORD>(create->style))));
    return DefWindowProcW(window, message, wParam, lParam);
  }
  auto* edit = reinterpret_cast<Edit*>(GetPropW(window, kEditProp));
  if (!edit) return DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    RemovePropW(window, kEditProp);
    delete edit;
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return edit->Handle(message, wParam, lParam);
}

}  // namespace

WNDCLASSEXW EditClassInfo() {
  WNDCLASSEXW info{};
  info.cbSize = sizeof info;
  info.style = CS_DBLCLKS;
  info.lpfnWndProc = &EditProc;
  info.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_WINDOW + 1));
  return info;
}

}  // namespace user
}  // namespace Platform
