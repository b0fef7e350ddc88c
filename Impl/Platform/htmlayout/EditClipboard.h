// The clipboard keys of the engine's edits and text areas: Ctrl+C and Ctrl+Insert copy the
// selection, Ctrl+X and Shift+Delete cut it, Ctrl+V and Shift+Insert put the clipboard's text in
// its place (a single-line edit takes the text's first line). A password edit never gives its
// text away: copying and cutting it leave the clipboard as it was. Read-only edits copy only.
#pragma once

#include <string>

#include "Platform/htmlayout/Engine.h"

namespace Platform {
namespace Html {

// True when the key was one of the clipboard keys (whatever it could do).
bool EditClipboardKey(Engine* engine, Node* edit, const KEY_PARAMS& key);

// The clipboard's text as the window `owner` reads it; empty when it has none.
std::wstring ClipboardText(HWND owner);
// Replaces the clipboard's content with the text; false when the clipboard could not be opened.
bool SetClipboardText(HWND owner, const std::wstring& text);

}  // namespace Html
}  // namespace Platform
