// The caret of the focused edit blinks on a timer of the engine's window (so on the platform
// clock, which a test may drive by hand): shown for 530 ms, hidden for 530 ms, and shown again
// and steady for a full period after every key, click or change of focus, as people expect while
// they type.
#pragma once

#include "Platform/htmlayout/Engine.h"

namespace Platform {
namespace Html {

const UINT_PTR kCaretTimer = 0x7FFF0C01;
const UINT kCaretBlinkMs = 530;

// The user did something in an edit, or the focus moved: the caret shows and its blink restarts
// (or stops when no edit has the focus).
void CaretActivity(Engine* engine);
// The window's caret timer fired.
void CaretTick(Engine* engine);

}  // namespace Html
}  // namespace Platform
