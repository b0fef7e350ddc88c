// The URL commands the core carries out for the logged-in user: the command table, which the
// client's wiring sets at start-up, and the helpers its rows share with the core's handler.
#pragma once

#include <cstddef>
#include <string>

#include "Tessel/core/events/UiEvents.h"

class CCmdLine;
class Tessel;

namespace TesselCommands {

// A parameter read as a decimal integer (0 when absent or not a number).
int ParamInt(const UI::UrlCommandT<UI::UiData>& command, const wchar_t* name);
// The language text of `key` in an information box with no owner and the default caption.
void ShowText(const wchar_t* key);
// A row of the table: `run` carries out a command whose text contains `name`.
struct Row {
  const wchar_t* name;
  void (*run)(Tessel& core, const UI::UrlCommandT<UI::UiData>& command);
};
// Rows are matched in this order; the table stays where it is.
void SetTable(const Row* rows, size_t count);
// The first row of the table whose name `text` (lower case) contains, or the main window brought
// to the front when none does.
void Run(Tessel& core, const UI::UrlCommandT<UI::UiData>& command, const std::wstring& text);

// Only the script bridge hands a command its caller's origin ("origin"), which decides whether a
// program may start or the user's files may be taken. Commands from anywhere else (the command
// line, links, other programs) lose an "origin" of their own, in any case, before they are kept,
// and likewise a "browser", which names the web window whose page sent the command.
void DropOrigin(UI::UrlCommandT<UI::UiData>& command);
void DropOrigin(CCmdLine& command);

}  // namespace TesselCommands
