// Inside the window system: what an animation (AnimateWindow) shows of a window at this moment.
#pragma once

#include "Platform/user/UserTypes.h"

namespace Platform {
namespace user {

struct AnimationFrame {
  double opacity = 1.0;  // the share of the window's own opacity
  bool clipped = false;  // only `clip` (window coordinates) shows
  RECT clip{};
  BYTE alpha = 255;  // the window's layered opacity when the animation began
};

// The whole, opaque window when no animation runs. From any thread.
AnimationFrame CurrentFrame(HWND window);
// A window destroyed while hiding: its native window stays until the animation has played out
// (the display is told again then).
bool IsLeaving(HWND window);
// The window is destroyed: its animation ends with it, unless it is leaving.
void EndAnimation(HWND window);

}  // namespace user
}  // namespace Platform
