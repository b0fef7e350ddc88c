// The standard controls dialog templates hold: push buttons and group boxes ("Button"), static
// text and icons ("Static") and one-line edits ("Edit"), painted on the client's theme. A button
// tells its parent WM_COMMAND with BN_CLICKED when clicked (or sent BM_CLICK); an edit takes
// typed characters and Backspace at its end; an icon static shows the icon STM_SETICON gave it.
#pragma once

namespace Platform {

// Registers the three classes once per process.
void RegisterStandardControls();

}  // namespace Platform
