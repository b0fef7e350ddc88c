// Typing into the engine's edits. Each edit keeps a caret and the other end of its selection
// (Node::caret, Node::anchor): the arrow keys, Home and End move the caret (with Shift they
// extend the selection, with Ctrl they go by words; Up and Down go by lines in a textarea),
// Ctrl+A selects everything, a click puts the caret at the character under the pointer, a drag
// or a Shift+click selects. A typed character replaces the selection; Backspace and Delete take
// the selection, else one character (Ctrl: one word). Each change of the text raises
// EDIT_VALUE_CHANGED, as the engine always did; moving the caret raises nothing. Read-only
// edits move and select but do not change. The clipboard keys are EditClipboard.h's.
#pragma once

#include <string>

#include "Platform/htmlayout/Engine.h"

namespace Platform {
namespace Html {

// The selection, start <= end, within the edit's text.
void EditSelection(const Node* edit, size_t* start, size_t* end);
// Moves the caret to `caret` with the selection's other end at `anchor` (both clamped).
void SetEditSelection(Node* edit, size_t anchor, size_t caret);
// Puts `text` in place of the selection, the caret after it; raises EDIT_VALUE_CHANGED.
void ReplaceEditSelection(Node* edit, const std::wstring& text);
// A password edit shows bullets and never gives its text away.
bool IsPasswordEdit(const Node* edit);
// A text area (or an element with the "textarea" behaviour): several lines.
bool IsMultilineEdit(const Node* edit);
// The text between the selection's ends; nothing for a password edit.
std::wstring EditSelectionText(const Node* edit);

// The focus came to the edit: its text now is what a commit compares with.
void BeginEdit(Node* edit);
// The user is done with the edit (the focus left it, or Enter in a one-line edit): when its text
// changed since it took the focus or last committed, EDIT_VALUE_CHANGED is raised once more,
// marked HANDLED, so a host can store the value then rather than on every key.
void CommitEdit(Node* edit);

// Key input of an edit; true when the key edited or moved.
bool EditKey(Engine* engine, Node* edit, const KEY_PARAMS& key);
// Main-button input of an edit: a press places the caret (Shift: extends) and starts
// selecting; moves while selecting extend; a release ends; a double click selects a word.
void EditMouse(Engine* engine, Node* edit, const MOUSE_PARAMS& mouse);

}  // namespace Html
}  // namespace Platform
