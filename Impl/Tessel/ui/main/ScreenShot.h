// The screenshot cutter: the asking frame steps aside, the whole screen is frozen into a picture
// shown full-screen, and the person drags, moves and sizes a selection (eight handles) while a
// hint panel, which flees the pointer, tells the keys. A double click inside the selection saves it
// as a JPEG in a folder of the user's own and posts UI::ImageFileT to the frame; Escape or the right
// button clears the selection, and with none closes the tool. The frame comes back (4016) when the
// tool's window goes. Made with new: once Create gave a window, the window owns the object.
#pragma once

#include <string>

#include "Platform/gdi/Drawing.h"
#include "Platform/gdi/Fonts.h"
#include "Platform/gdi/Gdi.h"
#include "Platform/user/AtlWindow.h"

class CScreenShot : public ATL::CWindowImpl<CScreenShot> {
 public:
  DECLARE_WND_CLASS_EX(L"SCREEN_SHOT_WND", CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, COLOR_WINDOW + 1)

  enum State { kNone = 0, kSelecting = 1, kSelected = 2 };
  // Where the pointer is over the selection: 1-8 the handles (top left, top, top right, left,
  // right, bottom left, bottom, bottom right), 9 the band that moves it, 0 nothing.
  enum Zone { kNothing = 0, kMove = 9 };

  static constexpr int kPanelWidth = 235;
  static constexpr int kPanelBottom = 152;

  CScreenShot() = default;
  ~CScreenShot() override;

  // Null when no window could be made (the object then stays the caller's).
  HWND Create(HWND frame);

  int GetState() const { return state_; }
  RECT GetSelectRect() const;
  RECT GetPanelRect() const { return panel_; }
  int HitTest(int x, int y) const;

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  void OnFinalMessage(HWND) override { delete this; }

 private:
  void CaptureScreen();
  void OnPaint();
  void DrawPanel(HDC dc) const;
  void DrawTipText(HDC dc) const;
  void DrawSelection(HDC dc) const;
  void OnMouseMove(int x, int y);
  void OnLButtonDown(int x, int y);
  void OnLButtonUp(int x, int y);
  void OnLButtonDblClk(int x, int y);
  void OnCancel();
  void Resize(int x, int y);
  void SaveSelection(const RECT& rect);

  HWND frame_ = nullptr;
  HDC snapshotDc_ = nullptr;
  HBITMAP snapshot_ = nullptr;
  HGDIOBJ previousBitmap_ = nullptr;
  HFONT font_ = nullptr;
  HCURSOR sizing_ = nullptr;
  HBITMAP panelPicture_ = nullptr;  // "BK_SCREENCAPTURE"
  int width_ = 0;
  int height_ = 0;
  RECT panelA_{};
  RECT panelB_{};
  RECT panel_{};
  int x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
  int lastX_ = 0, lastY_ = 0;
  bool buttonDown_ = false;
  int state_ = kNone;
  int zone_ = kNothing;
};
