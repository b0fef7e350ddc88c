// What the settings pages that embed web browsers share: the browsers' windows leave with their
// widgets, and keys and mouse messages inside a browser go to it first, so that it translates its
// own accelerators (Tab, Enter, the clipboard keys) instead of the page around it.
#pragma once

#include <initializer_list>

#include "Platform/htmlayout/HTMLayoutTypes.h"
#include "Tessel/ui/framework/NVWebCtrl.h"

namespace PageBrowsers {

// Each browser's window placed at the default corner with no size: the engine places it.
HWND Create(NVWebCtrl& browser, HWND parent, const wchar_t* url);

// The first browser, in the order given, whose window is or holds the focus window or the
// message's window gets the message as WM_FORWARDMSG; its answer, or FALSE when none does or the
// message is no key or mouse message.
BOOL ForwardToFocused(MSG* msg, std::initializer_list<NVWebCtrl*> browsers);

// When the widget's window is one of the browsers', that window is destroyed here and the
// notice's window cleared, so the engine destroys nothing twice.
void DestroyControl(LPNMHL_DESTROY_CONTROL notice, std::initializer_list<NVWebCtrl*> browsers);

}  // namespace PageBrowsers
