// The engines of windows: one per window that runs the engine (its class's or HTMLayoutProcND),
// made when the window's first message reaches the engine and gone with WM_NCDESTROY.
#pragma once

#include "Platform/htmlayout/Engine.h"

namespace Platform {
namespace Html {

// The engine of a window, or null.
Engine* EngineOf(HWND window);
// The registered message that makes a window run its engine's posted events.
UINT PostedEventsMessage();

}  // namespace Html
}  // namespace Platform
