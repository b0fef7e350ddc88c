// Editing by keys and the mouse.
#include <algorithm>

#include "Platform/richedit/RichEditControl.h"
#include "Platform/user/InputState.h"

namespace Platform {
namespace richedit {

namespace {

bool Held(int key) { return (GetKeyState(key) & 0x8000) != 0; }

}  // namespace

LRESULT Control::OnKeyDown(WPARAM key) {
  const bool shift = Held(VK_SHIFT);
  const bool ctrl = Held(VK_CONTROL);
  const LONG caret = doc_.Caret();
  const CHARRANGE selection = doc_.Selection();
  switch (key) {
    case VK_LEFT:
      if (!shift && selection.cpMin != selection.cpMax) doc_.MoveCaret(selection.cpMin, false);
      else doc_.MoveCaret(ctrl ? doc_.WordAt(std::max<LONG>(0, caret - 1)).cpMin : caret - 1, shift);
      break;
    case VK_RIGHT:
      if (!shift && selection.cpMin != selection.cpMax) doc_.MoveCaret(selection.cpMax, false);
      else doc_.MoveCaret(ctrl ? doc_.WordAt(caret).cpMax : caret + 1, shift);
      break;
    case VK_UP:
    case VK_DOWN:
      MoveVertically(key == VK_UP ? -1 : 1, shift);
      break;
    case VK_PRIOR:
    case VK_NEXT: {
      RECT area = TextArea();
      const int lines = std::max(1, static_cast<int>(area.bottom - area.top) / std::max(1, LineHeight()) - 1);
      MoveVertically(key == VK_PRIOR ? -lines : lines, shift);
      break;
    }
    case VK_HOME:
    case VK_END:
      if (ctrl) doc_.MoveCaret(key == VK_HOME ? 0 : doc_.Length(), shift);
      else MoveToLineEdge(key == VK_END, shift);
      break;
    case VK_DELETE:
      if (style_ & ES_READONLY) return 0;
      DeleteSelectionOr(1);
      return 0;
    default:
      if (!ctrl) return 0;
      switch (key) {
        case 'A': doc_.Select(0, -1); break;
        case 'C': Copy(); return 0;
        case 'X': if (!(style_ & ES_READONLY)) { Copy(); DeleteSelectionOr(0); } return 0;
        case 'V': if (!(style_ & ES_READONLY)) Paste(); return 0;
        case 'Z': if (doc_.Undo()) Changed(true); return 0;
        default: return 0;
      }
  }
  Changed(false);
  return 0;
}

LRESULT Control::OnChar(wchar_t c) {
  if (style_ & ES_READONLY) return 0;
  if (c == VK_BACK) {
    DeleteSelectionOr(-1);
    return 0;
  }
  if (c == L'\r' || c == L'\n') {
    // A single-line box and a dialog's Enter do not break lines.
    if (!(style_ & ES_MULTILINE)) return 0;
    c = L'\r';
  } else if ((c < L' ' && c != L'\t') || c == 0x7F) {
    return 0;  // control characters (Ctrl with a letter, Delete): their keys are handled above
  }
  doc_.ReplaceSelection(std::wstring(1, c), true, true);
  Changed(true);
  return 0;
}

void Control::MoveVertically(int lines, bool extend) {
  const RECT caret = CaretRect();
  const int step = LineHeight();
  POINT target{caret.left, (caret.top + caret.bottom) / 2 + lines * step};
  if (target.y < TextArea().top - scrollY_) {
    doc_.MoveCaret(0, extend);
    return;
  }
  doc_.MoveCaret(HitTest(target), extend);
}

void Control::MoveToLineEdge(bool end, bool extend) {
  const RECT caret = CaretRect();
  const RECT area = TextArea();
  POINT target{end ? area.right + 10000 : area.left - 10000, (caret.top + caret.bottom) / 2};
  const LONG cp = HitTest(target);
  doc_.MoveCaret(cp, extend);
}

bool Control::NotifyLink(UINT message, WPARAM wParam, LPARAM lParam, LONG cp) {
  if (!(eventMask_ & ENM_LINK)) return false;
  for (const CHARRANGE& link : links_) {
    if (cp < link.cpMin || cp >= link.cpMax) continue;
    ENLINK record{};
    record.nmhdr.hwndFrom = window_;
    record.nmhdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(window_));
    record.nmhdr.code = EN_LINK;
    record.msg = message;
    record.wParam = wParam;
    record.lParam = lParam;
    record.chrg = link;
    return SendMessageW(GetParent(window_), WM_NOTIFY, record.nmhdr.idFrom, reinterpret_cast<LPARAM>(&record)) != 0;
  }
  return false;
}

LRESULT Control::OnMouse(UINT message, WPARAM keys, POINT at) {
  const LONG cp = HitTest(at);
  // Over the text itself only: a click past the end of a line is not on the address.
  const LONG over = cp < doc_.Length() ? cp : -1;
  if (message != WM_MOUSEMOVE && over >= 0 &&
      NotifyLink(message, keys, MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)), over))
    return 0;
  switch (message) {
    case WM_LBUTTONDOWN:
      SetFocus(window_);
      SetCapture(window_);
      dragging_ = true;
      doc_.MoveCaret(cp, (keys & MK_SHIFT) != 0);
      break;
    case WM_MOUSEMOVE:
      if (!dragging_ || !(keys & MK_LBUTTON)) return 0;
      doc_.MoveCaret(cp, true);
      break;
    case WM_LBUTTONUP:
      if (dragging_) ReleaseCapture();
      dragging_ = false;
      return 0;
    case WM_LBUTTONDBLCLK: {
      const CHARRANGE word = doc_.WordAt(cp);
      doc_.Select(word.cpMin, word.cpMax);
      break;
    }
    default:
      return 0;
  }
  Changed(false);
  return 0;
}

LRESULT Control::OnWheel(short delta) {
  if (caretToView_) ScrollCaretIntoView();
  // Three lines a notch, as the desktop scrolls.
  ScrollTo(scrollY_ - delta * 3 * LineHeight() / WHEEL_DELTA);
  return 0;
}

LRESULT Control::OnVScroll(int request) {
  if (caretToView_) ScrollCaretIntoView();
  const RECT area = TextArea();
  const LONG page = area.bottom - area.top;
  switch (request) {
    case SB_LINEUP: ScrollTo(scrollY_ - LineHeight()); break;
    case SB_LINEDOWN: ScrollTo(scrollY_ + LineHeight()); break;
    case SB_PAGEUP: ScrollTo(scrollY_ - page); break;
    case SB_PAGEDOWN: ScrollTo(scrollY_ + page); break;
    case SB_TOP: ScrollTo(0); break;
    case SB_BOTTOM: ScrollTo(ContentHeight()); break;
    default: break;
  }
  return 0;
}

}  // namespace richedit
}  // namespace Platform
