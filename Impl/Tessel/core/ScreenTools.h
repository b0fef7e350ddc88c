// The screen tools of the main client's window layer (the screenshot cutter, the window picker,
// the screen canvas and the recorder bar), for the parts of the client that cannot name them: the
// chat control below them, the meeting window's share pages beside them. The client's wiring
// fills them in at start-up; unset (a program that runs the core alone), nothing opens.
#pragma once

#include <functional>

#include "Platform/user/UserTypes.h"

struct ScreenTools {
  // Hides the frame, freezes the screen without it and lets the person cut a picture out of it;
  // the picture comes back to the frame as a UI::ImageFileT event, and the frame shows again when
  // the tool closes. The tool's window, null when none could be made.
  std::function<HWND(HWND frame)> shoot;
  // The person picks a top-level window on the screen; false when cancelled or nothing picked.
  std::function<bool(HWND* picked)> pickWindow;
  // A canvas, the child of `parent` at `rect`, that holds another window and keeps it filling
  // the canvas; it goes with its window. Null when it could not be made.
  std::function<HWND(HWND parent, const RECT& rect, UINT controlId)> createCanvas;
  // The canvas takes `target` in, giving back the window it held; false when it could not.
  std::function<bool(HWND canvas, HWND target)> attachToCanvas;
  // The floating bar that stops a desktop share; it goes when its window is destroyed. Null when
  // it could not be made.
  std::function<HWND()> showRecorderBar;
};

ScreenTools& GetScreenTools();
