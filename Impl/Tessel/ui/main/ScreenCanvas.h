// The canvas a share page shows another program's window in: the window it is given becomes its
// child and fills it; given another, it hands the first back to the desktop, restored, where it
// was and with its own style again. Empty (and once the window it holds has closed), it shows the
// picture "BK_SCREEN.png" centred, scaled down to fit. Its owner creates and destroys it;
// destroying it gives nothing back (another program's window goes back to the desktop as it is).
#pragma once

#include "Platform/imgkit/CxImage.h"
#include "Platform/user/AtlWindow.h"

class CScreenCanvas : public ATL::CWindowImpl<CScreenCanvas> {
 public:
  DECLARE_WND_CLASS_EX(L"SCREEN_CANVAS", CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, COLOR_WINDOW + 1)

  CScreenCanvas() = default;

  // True when `target` is a window and now the canvas's; the one attached before goes back first.
  bool AttachWindow(HWND target);
  HWND Attached() const { return attached_; }

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;

 private:
  void GiveBack();
  // Back to its own style and state and to where it was before the canvas took it.
  void Restore(HWND window, LONG_PTR style);
  void Fit();
  void OnPaint();
  void DrawPlaceholder(HDC dc, const RECT& client);

  HWND attached_ = nullptr;
  RECT placeBefore_{};  // the attached window's rectangle on the screen before it came
  CxImage placeholder_;  // decoded at the first paint of the empty canvas
};
