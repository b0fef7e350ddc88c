#include "Platform/htmlayout/Edit.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>

#include "Platform/htmlayout/CaretBlink.h"
#include "Platform/htmlayout/Controls.h"
#include "Platform/htmlayout/EditClipboard.h"
#include "Platform/htmlayout/Layout.h"

namespace Platform {
namespace Html {
namespace {

bool HasWord(const std::wstring& list, const wchar_t* word) {
  const std::wstring w(word);
  for (size_t at = list.find(w); at != std::wstring::npos; at = list.find(w, at + 1)) {
    const bool startsWord = at == 0 || iswspace(list[at - 1]);
    const bool endsWord = at + w.size() == list.size() || iswspace(list[at + w.size()]);
    if (startsWord && endsWord) return true;
  }
  return false;
}

std::wstring BehaviorOf(const Node* edit) {
  const Engine* engine = edit->engine();
  return engine ? engine->Style(edit, "behavior") : std::wstring();
}

bool IsWordChar(wchar_t c) { return iswalnum(c) || c == L'_' || c > 0x7F; }

size_t WordLeft(const std::wstring& text, size_t at) {
  while (at > 0 && !IsWordChar(text[at - 1])) --at;
  while (at > 0 && IsWordChar(text[at - 1])) --at;
  return at;
}

size_t WordRight(const std::wstring& text, size_t at) {
  while (at < text.size() && IsWordChar(text[at])) ++at;
  while (at < text.size() && !IsWordChar(text[at])) ++at;
  return at;
}

size_t LineStart(const std::wstring& text, size_t at) {
  const size_t newline = at ? text.rfind(L'\n', at - 1) : std::wstring::npos;
  return newline == std::wstring::npos ? 0 : newline + 1;
}

size_t LineEnd(const std::wstring& text, size_t at) {
  const size_t newline = text.find(L'\n', at);
  return newline == std::wstring::npos ? text.size() : newline;
}

// The same column on the line above or below, or the end of that line when it is shorter.
size_t LineMove(const std::wstring& text, size_t at, bool up) {
  const size_t start = LineStart(text, at);
  const size_t column = at - start;
  if (up) {
    if (start == 0) return 0;
    const size_t above = LineStart(text, start - 1);
    return std::min(above + column, start - 1);
  }
  const size_t end = LineEnd(text, at);
  if (end == text.size()) return text.size();
  return std::min(end + 1 + column, LineEnd(text, end + 1));
}

// The caret position nearest a point of the document: on the nearest line, the nearest stop.
size_t CharAt(const Engine* engine, const Node* edit, POINT point) {
  const std::vector<CaretStop> stops = engine->CaretStops(edit);
  size_t best = 0;
  long bestLine = -1, bestColumn = 0;
  for (size_t i = 0; i < stops.size(); ++i) {
    const CaretStop& s = stops[i];
    const long line = point.y < s.top ? s.top - point.y : point.y >= s.bottom ? point.y - s.bottom + 1 : 0;
    const long column = std::labs(static_cast<long>(point.x) - s.x);
    if (bestLine < 0 || line < bestLine || (line == bestLine && column < bestColumn)) {
      best = i;
      bestLine = line;
      bestColumn = column;
    }
  }
  return best;
}

void Erase(Node* edit, const std::wstring& text, bool forward, bool byWord) {
  size_t start = 0, end = 0;
  EditSelection(edit, &start, &end);
  if (start == end) {
    if (forward) {
      end = byWord ? WordRight(text, start) : std::min(start + 1, text.size());
    } else {
      start = byWord ? WordLeft(text, end) : (end ? end - 1 : 0);
    }
    if (start == end) return;
    SetEditSelection(edit, start, end);
  }
  ReplaceEditSelection(edit, std::wstring());
}

// Where a moving key takes the caret; false for keys that do not move it.
bool MoveTarget(const Node* edit, const std::wstring& text, UINT key, bool ctrl, bool shift, size_t* to) {
  size_t start = 0, end = 0;
  EditSelection(edit, &start, &end);
  const size_t caret = std::min(edit->caret, text.size());
  const bool collapse = start != end && !shift && !ctrl;
  switch (key) {
    case VK_LEFT:
      *to = ctrl ? WordLeft(text, caret) : collapse ? start : (caret ? caret - 1 : 0);
      return true;
    case VK_RIGHT:
      *to = ctrl ? WordRight(text, caret) : collapse ? end : std::min(caret + 1, text.size());
      return true;
    case VK_HOME:
      *to = ctrl || !IsMultilineEdit(edit) ? 0 : LineStart(text, caret);
      return true;
    case VK_END:
      *to = ctrl || !IsMultilineEdit(edit) ? text.size() : LineEnd(text, caret);
      return true;
    case VK_UP:
    case VK_DOWN:
      if (!IsMultilineEdit(edit)) return false;
      *to = LineMove(text, caret, key == VK_UP);
      return true;
    default:
      return false;
  }
}

bool Done(Engine* engine, Node* edit) {
  if (engine && !edit->dead()) engine->KeepCaretInView(edit);
  CaretActivity(engine);
  return true;
}

}  // namespace

bool IsPasswordEdit(const Node* edit) {
  return wcscasecmp(edit->Attr("type").c_str(), L"password") == 0 || HasWord(BehaviorOf(edit), L"password");
}

void EditSelection(const Node* edit, size_t* start, size_t* end) {
  const size_t size = EditText(edit).size();
  const size_t caret = std::min(edit->caret, size), anchor = std::min(edit->anchor, size);
  *start = std::min(caret, anchor);
  *end = std::max(caret, anchor);
}

void SetEditSelection(Node* edit, size_t anchor, size_t caret) {
  const size_t size = EditText(edit).size();
  edit->anchor = std::min(anchor, size);
  edit->caret = std::min(caret, size);
}

void ReplaceEditSelection(Node* edit, const std::wstring& text) {
  size_t start = 0, end = 0;
  EditSelection(edit, &start, &end);
  const std::wstring old = EditText(edit);
  SetEditText(edit, old.substr(0, start) + text + old.substr(end));
  edit->caret = edit->anchor = start + text.size();
  Engine::SendBehaviorEvent(edit, EDIT_VALUE_CHANGED, edit, edit, 0);
}

bool IsMultilineEdit(const Node* edit) {
  return edit->tag() == "textarea" || HasWord(BehaviorOf(edit), L"textarea");
}

std::wstring EditSelectionText(const Node* edit) {
  if (IsPasswordEdit(edit)) return std::wstring();
  size_t start = 0, end = 0;
  EditSelection(edit, &start, &end);
  return EditText(edit).substr(start, end - start);
}

void BeginEdit(Node* edit) { edit->committed = EditText(edit); }

void CommitEdit(Node* edit) {
  const std::wstring text = EditText(edit);
  if (text == edit->committed) return;
  edit->committed = text;
  Engine::SendBehaviorEvent(edit, EDIT_VALUE_CHANGED | HANDLED, edit, edit, 0);
}

bool EditKey(Engine* engine, Node* edit, const KEY_PARAMS& key) {
  const bool shift = (key.alt_state & SHIFT_KEY_PRESSED) != 0;
  const bool ctrl = (key.alt_state & CONTROL_KEY_PRESSED) != 0;
  const bool writable = !(edit->state & STATE_READONLY);
  if (key.cmd == KEY_CHAR) {
    wchar_t c = static_cast<wchar_t>(key.key_code);
    if (c == L'\r' && IsMultilineEdit(edit)) c = L'\n';
    if ((c < 0x20 && c != L'\n') || c == 0x7F || !writable) return false;
    ReplaceEditSelection(edit, std::wstring(1, c));
    return Done(engine, edit);
  }
  if (key.cmd != KEY_DOWN) return false;
  if (key.key_code == VK_RETURN && !IsMultilineEdit(edit)) {
    // Enter also belongs to the page (a default button): the commit does not take the key.
    CommitEdit(edit);
    return false;
  }
  if (EditClipboardKey(engine, edit, key)) return Done(engine, edit);
  const std::wstring text = EditText(edit);
  if (key.key_code == 'A' && ctrl) {
    SetEditSelection(edit, 0, text.size());
    return Done(engine, edit);
  }
  if (key.key_code == VK_BACK || key.key_code == VK_DELETE) {
    if (!writable) return false;
    Erase(edit, text, key.key_code == VK_DELETE, ctrl);
    return Done(engine, edit);
  }
  size_t to = 0;
  if (!MoveTarget(edit, text, key.key_code, ctrl, shift, &to)) return false;
  SetEditSelection(edit, shift ? edit->anchor : to, to);
  return Done(engine, edit);
}

void EditMouse(Engine* engine, Node* edit, const MOUSE_PARAMS& mouse) {
  if (!engine) return;
  switch (mouse.cmd & ~(SINKING | HANDLED)) {
    case MOUSE_DOWN: {
      if (!(mouse.button_state & MAIN_MOUSE_BUTTON)) return;
      const size_t at = CharAt(engine, edit, mouse.pos_document);
      SetEditSelection(edit, (mouse.alt_state & SHIFT_KEY_PRESSED) ? edit->anchor : at, at);
      engine->selecting = NodeRef(edit);
      engine->SetCapture(edit);
      break;
    }
    case MOUSE_MOVE:
      if (engine->selecting.get() != edit) return;
      SetEditSelection(edit, edit->anchor, CharAt(engine, edit, mouse.pos_document));
      break;
    case MOUSE_UP:
      if (engine->selecting.get() != edit) return;
      engine->selecting = NodeRef();
      if (engine->capture() == edit) engine->SetCapture(nullptr);
      break;
    case MOUSE_DCLICK: {
      const std::wstring text = EditText(edit);
      size_t from = std::min(edit->caret, text.size()), to = from;
      while (from > 0 && IsWordChar(text[from - 1])) --from;
      while (to < text.size() && IsWordChar(text[to])) ++to;
      SetEditSelection(edit, from, to);
      break;
    }
    default:
      return;
  }
  Done(engine, edit);
}

}  // namespace Html
}  // namespace Platform
