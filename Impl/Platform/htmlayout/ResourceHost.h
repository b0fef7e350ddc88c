// Pages of a resource library refer to their style sheets and pictures by file name ("theme.css",
// "res/face_1.png"); windows that load such a page answer the engine's load-data requests from the
// same library with these.
#pragma once

#include "Platform/htmlayout/HTMLayout.h"

namespace htmlayout {

// Answers `request` with the resource of `module` named by the address's last component ("theme"
// of type "css"; "html" is RT_HTML). False when the module has none; the engine then tries on
// its own. A null module is the program itself.
bool serve_resource(HMODULE module, HWND window, LPNMHL_LOAD_DATA request);

// A host callback (HTMLayoutSetCallback) whose parameter is the module to serve from.
LRESULT CALLBACK resource_callback(UINT message, WPARAM wParam, LPARAM lParam, LPVOID module);

}  // namespace htmlayout
