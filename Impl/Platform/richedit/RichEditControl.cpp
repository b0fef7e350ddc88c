#include "Platform/richedit/RichEditControl.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "Platform/richedit/RichEditLibrary.h"

namespace Platform {
namespace richedit {

namespace {

const wchar_t kControlProp[] = L"Platform.RichEdit";
const UINT_PTR kBlinkTimer = 0x5245;
const UINT kBlinkMs = 530;

LRESULT CALLBACK RichEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetPropW(window, kControlProp, reinterpret_cast<HANDLE>(new Control(window, static_cast<DWORD>(create->style))));
    return DefWindowProcW(window, message, wParam, lParam);
  }
  Control* control = ControlOf(window);
  if (!control) return DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    RemovePropW(window, kControlProp);
    delete control;
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return control->Handle(message, wParam, lParam);
}

// A format record of either size; the size field tells which.
bool IsFormatRecord(const CHARFORMATW* format) {
  return format && (format->cbSize == sizeof(CHARFORMATW) || format->cbSize == sizeof(CHARFORMAT2W));
}

}  // namespace

Control* ControlOf(HWND window) { return reinterpret_cast<Control*>(GetPropW(window, kControlProp)); }

Control::Control(HWND window, DWORD style) : window_(window), style_(style) {}

Control::~Control() {
  if (ole_) DetachRichEditOle(ole_);
  DropLayout();
}

void Control::Changed(bool text) {
  if (text) {
    // The window's title is its text, so GetWindowTextW reads what the box holds.
    DefWindowProcW(window_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(doc_.Text().c_str()));
    links_ = autoUrl_ ? doc_.Links() : std::vector<CHARRANGE>();
  }
  // The selection is part of the layout's colours.
  DropLayout();
  if (focused_) Blink(true);
  // Laying the text out again for every typed character would make typing slow: the caret is
  // brought into view when the box is next painted or scrolled.
  caretToView_ = true;
  InvalidateRect(window_, nullptr, FALSE);
}

void Control::InsertObject(const REOBJECT& record) {
  Cell cell{WCH_EMBEDDING, doc_.FormatOf(doc_.Caret(), doc_.Caret()), std::make_shared<Embedded>(record)};
  if (record.cp != REO_CP_SELECTION) doc_.Select(record.cp, record.cp);
  doc_.ReplaceSelection(Cells{cell}, false);
  Changed(true);
}

void Control::Blink(bool restart) {
  caretShown_ = restart ? true : !caretShown_;
  if (restart) SetTimer(window_, kBlinkTimer, kBlinkMs, nullptr);
  InvalidateRect(window_, nullptr, FALSE);
}

LRESULT Control::SetFormat(WPARAM target, const CHARFORMATW* format) {
  if (!IsFormatRecord(format)) return 0;
  if (target & SCF_ALL) {
    doc_.ApplyFormat(0, doc_.Length(), *format);
  } else if (target & SCF_SELECTION) {
    CHARRANGE range = doc_.Selection();
    if ((target & SCF_WORD) && range.cpMin == range.cpMax && doc_.Length() > 0) {
      const CHARRANGE word = doc_.WordAt(range.cpMin);
      // Only a caret inside a word formats the word; elsewhere the next typing gets it.
      if (word.cpMin < range.cpMin && range.cpMin < word.cpMax) range = word;
    }
    if (range.cpMin == range.cpMax) doc_.SetInsertionFormat(*format);
    else doc_.ApplyFormat(range.cpMin, range.cpMax, *format);
  } else {
    doc_.SetDefaultFormat(*format);
  }
  Changed(true);
  return 1;
}

LRESULT Control::GetFormat(WPARAM target, CHARFORMATW* format) {
  if (!IsFormatRecord(format)) return 0;
  const CHARRANGE range = doc_.Selection();
  const CHARFORMAT2W found = target == SCF_DEFAULT ? doc_.DefaultFormat() : doc_.FormatOf(range.cpMin, range.cpMax);
  const UINT size = format->cbSize;
  std::memcpy(format, &found, size);
  format->cbSize = size;
  return found.dwMask;
}

LRESULT Control::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      Changed(true);
      return 0;
    case WM_DESTROY:
      KillTimer(window_, kBlinkTimer);
      return DefWindowProcW(window_, message, wParam, lParam);
    case WM_SETTEXT:
      doc_.ReplaceAll(lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"");
      Changed(true);
      return TRUE;
    case WM_SIZE:
      DropLayout();
      ScrollTo(scrollY_);
      return 0;
    case WM_PAINT:
      if (cairo_t* cr = PaintContext()) Paint(cr);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SETFOCUS:
      focused_ = true;
      DropLayout();
      Blink(true);
      return 0;
    case WM_KILLFOCUS:
      focused_ = false;
      DropLayout();
      KillTimer(window_, kBlinkTimer);
      InvalidateRect(window_, nullptr, FALSE);
      return 0;
    case WM_TIMER:
      if (wParam == kBlinkTimer) Blink(false);
      return 0;
    case WM_KEYDOWN:
      return OnKeyDown(wParam);
    case WM_CHAR:
      return OnChar(static_cast<wchar_t>(wParam));
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      return OnMouse(message, wParam, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_MOUSEWHEEL:
      return OnWheel(GET_WHEEL_DELTA_WPARAM(wParam));
    case WM_VSCROLL:
      return OnVScroll(LOWORD(wParam));
    case WM_CUT:
      Copy();
      DeleteSelectionOr(0);
      return 0;
    case WM_COPY:
      Copy();
      return 0;
    case WM_PASTE:
      Paste();
      return 0;
    case WM_CLEAR:
      DeleteSelectionOr(0);
      return 0;
    case EM_EXGETSEL:
      if (auto* range = reinterpret_cast<CHARRANGE*>(lParam)) *range = doc_.Selection();
      return 0;
    case EM_EXSETSEL:
      if (const auto* range = reinterpret_cast<const CHARRANGE*>(lParam)) doc_.Select(range->cpMin, range->cpMax);
      Changed(false);
      return doc_.Selection().cpMax;
    case EM_GETSEL: {
      const CHARRANGE range = doc_.Selection();
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(range.cpMin);
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(range.cpMax);
      return MAKELONG(range.cpMin, range.cpMax);
    }
    case EM_SETSEL:
      doc_.Select(static_cast<LONG>(wParam), static_cast<LONG>(lParam));
      Changed(false);
      return 0;
    case EM_REPLACESEL:
      doc_.ReplaceSelection(lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"", wParam != 0);
      Changed(true);
      return 0;
    case EM_GETSELTEXT: {
      const CHARRANGE range = doc_.Selection();
      const std::wstring text = doc_.Text(range.cpMin, range.cpMax, false);
      if (lParam) std::wcscpy(reinterpret_cast<LPWSTR>(lParam), text.c_str());
      return static_cast<LRESULT>(text.size());
    }
    case EM_GETTEXTRANGE: {
      auto* range = reinterpret_cast<TEXTRANGEW*>(lParam);
      if (!range || !range->lpstrText) return 0;
      const std::wstring text = doc_.Text(range->chrg.cpMin, range->chrg.cpMax < 0 ? doc_.Length() : range->chrg.cpMax, false);
      std::wcscpy(range->lpstrText, text.c_str());
      return static_cast<LRESULT>(text.size());
    }
    case EM_SELECTIONTYPE:
      return doc_.SelectionType();
    case EM_SETCHARFORMAT:
      return SetFormat(wParam, reinterpret_cast<const CHARFORMATW*>(lParam));
    case EM_GETCHARFORMAT:
      return GetFormat(wParam, reinterpret_cast<CHARFORMATW*>(lParam));
    case EM_CANUNDO:
      return doc_.CanUndo() ? TRUE : FALSE;
    case EM_UNDO:
      if (!doc_.Undo()) return FALSE;
      Changed(true);
      return TRUE;
    case EM_EMPTYUNDOBUFFER:
      doc_.ForgetUndo();
      return 0;
    case EM_CANPASTE:
      return CanPaste() ? TRUE : FALSE;
    case EM_SETMODIFY:
      doc_.SetModified(wParam != 0);
      return 0;
    case EM_GETMODIFY:
      return doc_.Modified() ? TRUE : FALSE;
    case EM_SETEVENTMASK: {
      const DWORD previous = eventMask_;
      eventMask_ = static_cast<DWORD>(lParam);
      return static_cast<LRESULT>(previous);
    }
    case EM_GETEVENTMASK:
      return static_cast<LRESULT>(eventMask_);
    case EM_AUTOURLDETECT:
      autoUrl_ = wParam != 0;
      Changed(true);
      return 0;
    case EM_GETAUTOURLDETECT:
      return autoUrl_ ? TRUE : FALSE;
    case EM_GETOLEINTERFACE: {
      if (!lParam) return FALSE;
      if (!ole_) ole_ = NewRichEditOle(this);
      IRichEditOle* ole = AsInterface(ole_);
      ole->AddRef();
      *reinterpret_cast<IRichEditOle**>(lParam) = ole;
      return TRUE;
    }
    case EM_GETLINECOUNT: {
      LONG lines = 1;
      for (const Cell& cell : doc_.Content()) lines += cell.ch == L'\r' ? 1 : 0;
      return lines;
    }
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

void Control::DeleteSelectionOr(int step) {
  CHARRANGE range = doc_.Selection();
  if (range.cpMin == range.cpMax) {
    if (step == 0) return;
    const LONG to = range.cpMin + step;
    if (to < 0 || to > doc_.Length()) return;
    doc_.Select(std::min(range.cpMin, to), std::max(range.cpMin, to));
  }
  doc_.ReplaceSelection(std::wstring(), true);
  Changed(true);
}

}  // namespace richedit

BOOL LoadRichEditLibrary() {
  static std::once_flag once;
  static BOOL registered = FALSE;
  std::call_once(once, [] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = &richedit::RichEditProc;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    windowClass.lpszClassName = RICHEDIT_CLASSW;
    registered = RegisterClassExW(&windowClass) != 0 ? TRUE : FALSE;
  });
  return registered;
}

}  // namespace Platform
