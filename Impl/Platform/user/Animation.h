// Inside the window system: what an animation (AnimateWindow) shows of a window at this moment.
#pragma once

#include "Platform/user/UserTypes.h"

namespace Platform {
namespace user {

struct AnimationFrame {
  double opacity = 1.0;  // the share of the window's own opacity
  bool clipped = false;  // only `clip` (window coordinates) shows
  RECT clip{};
};

// The whole, opaque window when no animation runs. From any thread.
AnimationFrame CurrentFrame(HWND window);
// The window is being destroyed: its animation ends with it.
void EndAnimation(HWND window);

}  // namespace user
}  // namespace Platform
