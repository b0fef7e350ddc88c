// What the client's pages refer to (pictures, style sheets, included pages), served to the engine:
// from the resource library, and for a "file://" address a picture inside the user data folder
// (the avatars the windows show). Nothing else of the disk is read for a page.
#pragma once

#include <string>

#include "Platform/htmlayout/HTMLayoutTypes.h"

namespace htmlayout {

// The resource library's resource named by the address's last component, handed to the engine;
// false when there is no library or it lacks the resource.
bool ServeLibraryResource(HWND window, LPNMHL_LOAD_DATA request);
// A view's rule: the library by the address's last component (after its last backslash, else its
// last slash), else an allowed "file://" picture. The answer to the engine: LOAD_OK, or
// LOAD_DISCARD for a "file://" address that was not allowed (so the engine does not read it).
LRESULT ServePageData(HWND window, LPNMHL_LOAD_DATA request);
// The path of a "file://" address when, normalised, it names a picture (bmp, jpg, png) inside
// the user data folder; empty otherwise.
std::wstring AllowedPagePicture(const std::wstring& url);

}  // namespace htmlayout
