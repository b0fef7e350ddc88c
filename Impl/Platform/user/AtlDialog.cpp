#include "Platform/user/AtlDialog.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include "Platform/kernel/CodePages.h"
#include "Platform/gdi/Fonts.h"
#include "Platform/kernel/Debug.h"
#include "Platform/user/Dialogs.h"
#include "Platform/user/Display.h"
#include "Platform/user/Menus.h"
#include "Platform/user/MessageLoop.h"
#include "Platform/user/Paint.h"
#include "Platform/user/StdControls.h"
#include "Platform/user/SystemSettings.h"
#include "Platform/user/Window.h"
#include "Platform/user/WindowIcon.h"

namespace {

const wchar_t kDialogClass[] = L"#32770";
const wchar_t kObjectProp[] = L"ATL.Dialog";
const wchar_t kUnitsProp[] = L"Platform.DialogUnits";
// Shown windows have no system decoration: a dialog with a caption draws its own bar, on the
// theme's caption colours, above its items.
const int kCaptionHeight = 30;
const int kCloseWidth = 36;
const int kIconSize = 16;

bool HasCaption(HWND window) { return (GetWindowLongW(window, GWL_STYLE) & WS_CAPTION) == WS_CAPTION; }

ATOM RegisterDialogClass() {
  static const ATOM atom = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &DefWindowProcW;  // each dialog puts its own procedure in at creation
    wc.lpszClassName = kDialogClass;
    return RegisterClassExW(&wc);
  }();
  return atom;
}

// Dialog units into pixels by the dialog's cell.
RECT ToPixels(const SIZE& cell, int x, int y, int cx, int cy) {
  const int left = x * cell.cx / 4, top = y * cell.cy / 8;
  return RECT{left, top, left + cx * cell.cx / 4, top + cy * cell.cy / 8};
}

bool Contrast() {
  HIGHCONTRASTW state{sizeof(HIGHCONTRASTW), 0, nullptr};
  SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof state, &state, 0);
  return (state.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

bool HasMinimizeBox(HWND window) { return (GetWindowLongW(window, GWL_STYLE) & WS_MINIMIZEBOX) != 0; }

HICON CaptionIcon(HWND window) {
  return reinterpret_cast<HICON>(::SendMessageW(window, WM_GETICON, ICON_SMALL2, 0));
}

// Where the icon that opens the system menu sits, when the dialog has one.
RECT IconBox() { return RECT{8, (kCaptionHeight - kIconSize) / 2, 8 + kIconSize, (kCaptionHeight + kIconSize) / 2}; }

void Cross(cairo_t* cr, double cx, double cy) {
  cairo_move_to(cr, cx - 5, cy - 5);
  cairo_line_to(cr, cx + 5, cy + 5);
  cairo_move_to(cr, cx + 5, cy - 5);
  cairo_line_to(cr, cx - 5, cy + 5);
}

void PaintCaption(HWND window, cairo_t* cr, int width) {
  const bool contrast = Contrast();
  if (contrast) cairo_set_source_rgb(cr, 0, 0, 0);
  else cairo_set_source_rgb(cr, 0x23 / 255.0, 0x46 / 255.0, 0x6f / 255.0);
  cairo_rectangle(cr, 0, 0, width, kCaptionHeight);
  cairo_fill(cr);
  if (contrast) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, 0, kCaptionHeight - 1, width, 1);
    cairo_fill(cr);
  }
  HICON icon = CaptionIcon(window);
  if (icon) Platform::PaintIcon(cr, icon, IconBox());
  wchar_t title[256] = L"";
  GetWindowTextW(window, title, 256);
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_from_string("Noto Sans, Noto Sans CJK SC, sans-serif");
  pango_font_description_set_absolute_size(font, 12 * PANGO_SCALE);
  pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  const std::string text = Platform::WideToUtf8(title);
  pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
  int w = 0, h = 0;
  pango_layout_get_pixel_size(layout, &w, &h);
  if (contrast) cairo_set_source_rgb(cr, 1, 1, 0);
  else cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_move_to(cr, icon ? IconBox().right + 8 : 10, (kCaptionHeight - h) / 2.0);
  pango_cairo_show_layout(cr, layout);
  g_object_unref(layout);
  // The close button's cross, and the minimize button's bar beside it.
  cairo_set_line_width(cr, 1.5);
  const double cy = kCaptionHeight / 2.0;
  Cross(cr, width - kCloseWidth / 2.0, cy);
  if (HasMinimizeBox(window)) {
    const double mx = width - kCloseWidth - kCloseWidth / 2.0;
    cairo_move_to(cr, mx - 5, cy + 4);
    cairo_line_to(cr, mx + 5, cy + 4);
  }
  cairo_stroke(cr);
}

void PaintBackground(HWND window) {
  cairo_t* cr = Platform::PaintContext();
  if (!cr) return;
  RECT client{};
  GetClientRect(window, &client);
  // The theme's window background.
  if (Contrast()) cairo_set_source_rgb(cr, 0, 0, 0);
  else cairo_set_source_rgb(cr, 0xf3 / 255.0, 0xf5 / 255.0, 0xf8 / 255.0);
  cairo_rectangle(cr, 0, 0, client.right, client.bottom);
  cairo_fill(cr);
  if (HasCaption(window)) {
    PaintCaption(window, cr, client.right);
    return;
  }
  // A dialog without a caption bar still shows where it ends, when its style gives it a frame.
  if (!(GetWindowLongW(window, GWL_STYLE) & (WS_BORDER | DS_MODALFRAME))) return;
  if (Contrast()) cairo_set_source_rgb(cr, 1, 1, 1);
  else cairo_set_source_rgb(cr, 0xc8 / 255.0, 0xcf / 255.0, 0xd9 / 255.0);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, 0.5, 0.5, client.right - 1, client.bottom - 1);
  cairo_stroke(cr);
}

void ShowSystemMenu(HWND window, int x, int y) {
  POINT screen{x, y};
  ClientToScreen(window, &screen);
  Platform::TrackSystemMenu(window, screen);
}

// A press on the caption: its close and minimize buttons do their job, its icon opens the system
// menu, the rest moves the shown window.
bool OnCaptionPress(HWND window, int x, int y) {
  if (!HasCaption(window) || y >= kCaptionHeight) return false;
  RECT client{};
  GetClientRect(window, &client);
  if (x >= client.right - kCloseWidth) {
    PostMessageW(window, WM_CLOSE, 0, 0);
    return true;
  }
  if (HasMinimizeBox(window) && x >= client.right - 2 * kCloseWidth) {
    ::SendMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    return true;
  }
  const RECT icon = IconBox();
  if (CaptionIcon(window) && x < icon.right + 4) {
    ShowSystemMenu(window, icon.left, icon.bottom);
    return true;
  }
  POINT screen{x, y};
  ClientToScreen(window, &screen);
  if (Platform::IsDisplayThread()) Platform::user::BeginDisplayDrag(window, HTCAPTION, screen);
  return true;
}

// The theme's font, in which the buttons and statics draw their text: the items that write with a
// font of their own (edits) get it too. One for the process, never freed.
HFONT ItemFont() {
  static const HFONT font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, 0, 0, 0, 0, 0, L"Noto Sans");
  return font;
}

// The item that takes the focus first: the first visible, enabled tab stop.
HWND FirstTabStop(HWND dialog, const Platform::DialogTemplate& table) {
  for (const Platform::DialogItem& item : table.items) {
    if ((item.style & WS_TABSTOP) && (item.style & WS_VISIBLE)) return GetDlgItem(dialog, item.id);
  }
  return nullptr;
}

}  // namespace

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
  const auto packed = reinterpret_cast<uintptr_t>(GetPropW(dialog, kUnitsProp));
  if (!packed || !rect) return FALSE;
  const SIZE cell{static_cast<LONG>(packed & 0xFFFF), static_cast<LONG>(packed >> 16)};
  *rect = ToPixels(cell, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
  return TRUE;
}

namespace ATL {

CDialogImplBase::~CDialogImplBase() {
  if (::IsWindow(m_hWnd)) {
    RemovePropW(m_hWnd, kObjectProp);
    ::DestroyWindow(m_hWnd);
  }
}

BOOL CDialogImplBase::EndDialog(int result) {
  if (!::IsWindow(m_hWnd)) return FALSE;
  ended_ = true;
  result_ = result;
  ShowWindow(m_hWnd, SW_HIDE);
  return TRUE;
}

BOOL CDialogImplBase::CenterWindow(HWND center) {
  if (!center) center = GetWindow(m_hWnd, GW_OWNER);
  RECT area{};
  if (center) GetWindowRect(center, &area);
  else SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  RECT own{};
  GetWindowRect(m_hWnd, &own);
  const int width = own.right - own.left, height = own.bottom - own.top;
  return MoveWindow(m_hWnd, area.left + (area.right - area.left - width) / 2,
                    area.top + (area.bottom - area.top - height) / 2, width, height, TRUE);
}

HICON CDialogImplBase::SetIcon(HICON icon, BOOL big) {
  return reinterpret_cast<HICON>(
      ::SendMessageW(m_hWnd, WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

HWND CDialogImplBase::Make(int templateId, HWND owner, LPARAM init) {
  const Platform::DialogTemplate* table = Platform::FindDialogTemplate(templateId);
  if (!table || !RegisterDialogClass()) return nullptr;
  Platform::RegisterStandardControls();
  const SIZE cell = Platform::DialogBaseUnits(*table);
  const RECT size = ToPixels(cell, 0, 0, table->cx, table->cy);
  const int top = (table->style & WS_CAPTION) == WS_CAPTION ? kCaptionHeight : 0;
  HWND window = CreateWindowExW(0, kDialogClass, table->title, table->style & ~WS_VISIBLE, 0, 0, size.right,
                                size.bottom + top, owner, nullptr, nullptr, nullptr);
  if (!window) return nullptr;
  m_hWnd = window;
  ended_ = false;
  result_ = IDCANCEL;
  SetPropW(window, kObjectProp, this);
  SetPropW(window, kUnitsProp, reinterpret_cast<HANDLE>(static_cast<uintptr_t>(cell.cx | (cell.cy << 16))));
  SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DialogProc));
  for (const Platform::DialogItem& item : table->items) {
    const RECT at = ToPixels(cell, item.x, item.y, item.cx, item.cy);
    HWND made = CreateWindowExW(item.exStyle, item.className, item.text, item.style | WS_CHILD, at.left, at.top + top,
                                at.right - at.left, at.bottom - at.top, window,
                                reinterpret_cast<HMENU>(static_cast<intptr_t>(item.id)), nullptr, nullptr);
    // As the window system does: a dialog whose item cannot be made is not made.
    if (!made) {
      OutputDebugStringW((std::wstring(L"Dialog item of class ") + item.className + L" cannot be made\n").c_str());
      ::DestroyWindow(window);
      return nullptr;
    }
    ::SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(ItemFont()), FALSE);
  }
  ::SendMessageW(window, WM_INITDIALOG, reinterpret_cast<WPARAM>(FirstTabStop(window, *table)), init);
  return ::IsWindow(window) ? window : nullptr;
}

HWND CDialogImplBase::CreateOf(int templateId, HWND owner, LPARAM init) {
  HWND window = Make(templateId, owner, init);
  const Platform::DialogTemplate* table = Platform::FindDialogTemplate(templateId);
  if (window && table && (table->style & WS_VISIBLE)) ShowWindow(window, SW_SHOW);
  return window;
}

INT_PTR CDialogImplBase::DoModalOf(int templateId, HWND owner, LPARAM init) {
  HWND window = Make(templateId, owner, init);
  if (!window) return -1;
  HWND root = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
  const bool disabled = root && IsWindowEnabled(root);
  if (disabled) EnableWindow(root, FALSE);
  if (!ended_) ShowWindow(window, SW_SHOW);
  if (!ended_ && Platform::HasDialogHook()) {
    wchar_t title[256] = L"";
    GetWindowTextW(window, title, 256);
    Platform::DialogRequest request{L"Dialog", owner, title, title, static_cast<UINT>(templateId)};
    request.dialog = window;
    const INT_PTR answer = Platform::AnswerDialog(request, IDCANCEL);
    if (!ended_) EndDialog(static_cast<int>(answer));
  } else if (!ended_ && !Platform::HasDisplay()) {
    OutputDebugStringW(L"Dialog without a display: cancelled\n");
    EndDialog(IDCANCEL);
  } else if (!ended_) {
    Platform::RunModalLoop([this] { return ended_ || !::IsWindow(m_hWnd); });
  }
  if (disabled) EnableWindow(root, TRUE);
  const INT_PTR result = result_;
  if (::IsWindow(window)) {
    RemovePropW(window, kObjectProp);
    ::DestroyWindow(window);
  }
  m_hWnd = nullptr;
  return result;
}

LRESULT CALLBACK CDialogImplBase::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = static_cast<CDialogImplBase*>(GetPropW(window, kObjectProp));
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  LRESULT result = 0;
  if (message != WM_NCDESTROY && self->ProcessWindowMessage(window, message, wParam, lParam, result, 0)) return result;
  switch (message) {
    case WM_PAINT:
      PaintBackground(window);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN:
      OnCaptionPress(window, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return 0;
    case WM_RBUTTONUP:
      // The caption's other button opens the system menu where it was pressed.
      if (HasCaption(window) && GET_Y_LPARAM(lParam) < kCaptionHeight)
        ShowSystemMenu(window, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return 0;
    case WM_SETICON: {
      const LRESULT previous = DefWindowProcW(window, message, wParam, lParam);
      InvalidateRect(window, nullptr, FALSE);
      return previous;
    }
    case WM_SETTEXT: {
      const LRESULT done = DefWindowProcW(window, message, wParam, lParam);
      InvalidateRect(window, nullptr, FALSE);
      return done;
    }
    case WM_CLOSE:
      // Closing a dialog is its Cancel.
      ::SendMessageW(window, WM_COMMAND, IDCANCEL, 0);
      return 0;
    case WM_NCDESTROY:
      RemovePropW(window, kObjectProp);
      RemovePropW(window, kUnitsProp);
      self->m_hWnd = nullptr;
      self->OnFinalMessage(window);
      return DefWindowProcW(window, message, wParam, lParam);
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace ATL
