// The engine's own controls: what buttons, check boxes, radio buttons, edits, hyperlinks, select
// boxes and menus do when clicked or typed into, and the typed values of form controls.
//
// An element's built-in comes from its style's "behavior" (names such as button, checkbox, radio,
// edit, select, dropdown-select, tree, popup-menu, hyperlink; other names are behaviours the
// host attaches), else from its markup: button and input by type, textarea, select,
// widget type="select", a with href, menu, and popup other than a select's list.
//
// Select boxes: the options are the `option` (and, in trees, `options`) elements inside; the
// chosen one has the checked and current states; a dropdown shows it in its `caption` child and
// lists the options in its `popup` child. A click chooses (SELECT_SELECTION_CHANGED, heTarget the
// select, he the option), a double click or Enter on a chosen option reports
// SELECT_STATE_CHANGED; a click on a tree node (`options`) also opens or closes it
// (ELEMENT_EXPANDED / ELEMENT_COLLAPSED).
//
// Menus: a click on an item (an `li`, or any child of the menu) raises MENU_ITEM_CLICK (he the
// item, heTarget the element the menu was opened for, else the menu) and closes the menu. An
// element with a "menu" attribute (a selector or an id) opens that menu when clicked, a style
// "context-menu: selector(...)" on a right click: POPUP_REQUEST goes first (heTarget the menu,
// he the element), so the host can fill the menu before it shows.
#pragma once

#include <map>
#include <string>

#include "Platform/htmlayout/Engine.h"

namespace Platform {
namespace Html {

// `engine` may be null for an element outside any document: only its markup counts then.
Builtin BuiltinKind(const Engine* engine, const Node* node);
// The nearest element (the node itself or an ancestor) with a built-in; null when none.
Node* BuiltinOwner(const Engine* engine, Node* node, Builtin* kind);
bool IsDisabled(const Node* node);
// The text an edit holds: a textarea's content, else the value typed or set, else its markup's.
std::wstring EditText(const Node* node);
// Replaces an edit's text, raising nothing.
void SetEditText(Node* node, const std::wstring& text);

// Values: edits give their text (number edits a number, or undefined while not one), check boxes
// and radio buttons yes/no, select boxes the chosen option's "value" (else its text) in the simple
// conversion, sliders (Slider.h) their number, other elements their text.
json::value ControlValue(const Engine* engine, Node* node);
void SetControlValue(Engine* engine, Node* node, const json::value& value);

typedef std::map<std::wstring, json::value> NamedValues;
// Every named control under `root`: a radio group gives its checked button's "value" (true when
// it has none), undefined when none is checked.
void CollectNamedValues(const Engine* engine, Node* root, NamedValues& values);
// Sets each named control under `root` that the map names; a radio group checks the button whose
// "value" is the entry's text.
void ApplyNamedValues(Engine* engine, Node* root, const NamedValues& values);

// Makes `option` the chosen one of `select`; `notify` raises SELECT_SELECTION_CHANGED.
void ChooseOption(Engine* engine, Node* select, Node* option, bool notify);

}  // namespace Html
}  // namespace Platform
