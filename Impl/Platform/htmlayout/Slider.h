// The engine's slider ("behavior: slider"): a horizontal track holding a value between its
// attributes "min" and "max" (0 and 100 when absent) in steps of "step" (1), kept in its "value"
// attribute. The page draws it: the track is the element, the part up to the value its ".fill"
// child, whose width the slider sets in percent. A press on the track moves the value there and a
// drag follows the mouse; once focused, the arrow keys move it a step (Page Up and Page Down ten,
// Home and End to the ends). Each change raises BUTTON_STATE_CHANGED (heTarget the slider), and the
// element's value (get_value) is the number.
#pragma once

#include "Platform/htmlayout/Behavior.h"

namespace htmlayout {

// The shared behaviour, made once.
behavior* slider_behavior_instance();
// Moves the slider to `value` (clamped and rounded to its step), as the user would when `notify`.
void set_slider_value(dom::element slider, double value, bool notify);
double slider_value(const dom::element& slider);

}  // namespace htmlayout
