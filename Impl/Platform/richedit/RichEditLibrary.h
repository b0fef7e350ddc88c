// The rich-edit library: loading it registers the window class "RichEdit20W" (RICHEDIT_CLASSW),
// a multi-line text box with character formats, embedded objects (IRichEditOle), undo, the
// clipboard, web-address detection with EN_LINK, and painting with pango.
#pragma once

#include "Platform/kernel/WinTypes.h"

namespace Platform {

// Registers the class once per process; TRUE when it is registered.
BOOL LoadRichEditLibrary();

}  // namespace Platform
