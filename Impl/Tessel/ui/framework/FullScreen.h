// Full screen for a skinned frame: the frame is moved and sized so that its content window
// exactly covers the screen while the frame's own border and caption lie outside it; leaving puts
// the frame back where it was. A frame destroyed in full screen leaves the object in that state
// until Leave. User-interface thread only.
#pragma once

#include "Platform/user/UserTypes.h"

class CFullScreen {
 public:
  CFullScreen();

  void Attach(HWND frame, HWND content);
  bool IsFullScreen() const;
  // Each does nothing in the other state, so a second Enter keeps the first saved position.
  void Enter();
  void Leave();
  // The frame rectangle that puts the content on the screen; the screen itself when a window is
  // missing or the content does not fit inside the frame.
  static RECT CalcFullScreenRect(HWND frame, HWND content);
  // The outer rectangle that puts the inner one (both in screen coordinates) on the whole screen.
  static RECT CoverScreen(const RECT& outer, const RECT& inner);
  // Width and height of the full-screen rectangle (the frame's maximum tracking size).
  SIZE GetFullScreenSize() const;

 private:
  RECT saved_;
  RECT fullScreen_;
  HWND frame_ = nullptr;
  HWND content_ = nullptr;
};
