#include "Platform/htmlayout/EditClipboard.h"

#include <cstring>

#include "Platform/htmlayout/Edit.h"
#include "Platform/kernel/GlobalMemory.h"
#include "Platform/user/Clipboard.h"

namespace Platform {
namespace Html {

namespace {

enum class Action { kNone, kCopy, kCut, kPaste };

Action ActionOf(const KEY_PARAMS& key) {
  if (key.cmd != KEY_DOWN) return Action::kNone;
  const bool ctrl = (key.alt_state & CONTROL_KEY_PRESSED) != 0;
  const bool shift = (key.alt_state & SHIFT_KEY_PRESSED) != 0;
  if (ctrl && !shift && (key.key_code == 'C' || key.key_code == VK_INSERT)) return Action::kCopy;
  if (ctrl && !shift && key.key_code == 'X') return Action::kCut;
  if (shift && !ctrl && key.key_code == VK_DELETE) return Action::kCut;
  if (ctrl && !shift && key.key_code == 'V') return Action::kPaste;
  if (shift && !ctrl && key.key_code == VK_INSERT) return Action::kPaste;
  return Action::kNone;
}

// Windows line ends become the edit's own; a single line ends at the first break.
std::wstring PastedText(std::wstring text, bool multiline) {
  std::wstring out;
  for (size_t i = 0; i < text.size(); ++i) {
    wchar_t c = text[i];
    if (c == L'\r') {
      if (i + 1 < text.size() && text[i + 1] == L'\n') ++i;
      c = L'\n';
    }
    if (c == L'\n' && !multiline) break;
    if (c == 0) break;
    out += c;
  }
  return out;
}

}  // namespace

std::wstring ClipboardText(HWND owner) {
  if (!OpenClipboard(owner)) return std::wstring();
  std::wstring text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
      text.assign(chars, wcsnlen(chars, GlobalSize(data) / sizeof(wchar_t)));
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

bool SetClipboardText(HWND owner, const std::wstring& text) {
  if (!OpenClipboard(owner)) return false;
  EmptyClipboard();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  if (auto* chars = block ? static_cast<wchar_t*>(GlobalLock(block)) : nullptr) {
    std::memcpy(chars, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(block);
    if (!SetClipboardData(CF_UNICODETEXT, block)) GlobalFree(block);
  }
  CloseClipboard();
  return true;
}

bool EditClipboardKey(Engine* engine, Node* edit, const KEY_PARAMS& key) {
  const Action action = ActionOf(key);
  if (action == Action::kNone) return false;
  const bool writable = !(edit->state & STATE_READONLY);
  HWND owner = engine ? engine->window() : nullptr;
  if (action == Action::kCopy || action == Action::kCut) {
    const std::wstring selected = EditSelectionText(edit);
    if (IsPasswordEdit(edit) || selected.empty()) return true;
    SetClipboardText(owner, selected);
    if (action == Action::kCut && writable) ReplaceEditSelection(edit, std::wstring());
    return true;
  }
  if (writable) {
    const std::wstring text = PastedText(ClipboardText(owner), IsMultilineEdit(edit));
    if (!text.empty()) ReplaceEditSelection(edit, text);
  }
  return true;
}

}  // namespace Html
}  // namespace Platform
