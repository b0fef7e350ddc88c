// The standard controls dialog templates hold: push buttons and group boxes ("Button"), static
// text and icons ("Static") and edits ("Edit", the edit control of Edit.h), painted on the
// client's theme. A button tells its parent WM_COMMAND with BN_CLICKED when clicked (or sent
// BM_CLICK), shows its text without the "&" of its access key, and takes Escape as its dialog's
// Cancel; an icon static shows the icon STM_SETICON gave it.
#pragma once

#include "Platform/user/UserTypes.h"

typedef struct _cairo cairo_t;

namespace Platform {

// Registers the three classes once per process ("Edit" is the edit control of EditControl.cpp,
// which every process has).
void RegisterStandardControls();
// The rounded field an edit stands in, its border showing whether it has the focus, and the
// colour of the text on it, in the media in force.
void PaintEditField(HWND window, cairo_t* cr);
COLORREF EditTextColour();
// The icon's picture scaled into the box.
void PaintIcon(cairo_t* cr, HICON icon, const RECT& box);

}  // namespace Platform
