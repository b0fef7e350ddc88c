// The clipboard shared with the other programs of the desktop: with a display, what the
// process's clipboard holds is offered through GTK's clipboard, and what another program put
// there is read back from it. Display's thread only; false (nothing exchanged) elsewhere, so the
// clipboard then stays in the process.
#pragma once

#include <string>

#include "Platform/gdi/Gdi.h"
#include "Platform/user/UserTypes.h"

namespace Platform {
namespace user {

bool OfferClipboardText(const std::wstring& text);
bool OfferClipboardBitmap(HBITMAP bitmap);
// The desktop clipboard's text or picture (a new bitmap, the caller's); false when it has none.
bool ReadClipboardText(std::wstring* text);
HBITMAP ReadClipboardBitmap();
// What the desktop clipboard offers now.
bool DesktopHasText();
bool DesktopHasBitmap();

}  // namespace user
}  // namespace Platform
