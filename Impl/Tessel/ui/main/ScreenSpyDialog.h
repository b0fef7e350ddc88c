// The window picker: a small topmost dialog (template 129) whose target icon the person drags over
// the screen. While the button is held the top-level window under the pointer is outlined now and
// then (drawn on one tick, drawn again to erase it a little later, so the thread never waits); on
// release that window becomes the pick and its title shows in the dialog. Neither the dialog nor
// the main window can be picked. PickWindowOnScreen runs it modally.
#pragma once

#include "Platform/gdi/Gdi.h"
#include "Platform/user/AtlDialog.h"
#include "Platform/user/AtlWindow.h"
#include "Platform/user/Messages.h"

// The dialog's target icon (its item 1028); the dialog passes it the presses on its own surface.
class CSpyIcon : public ATL::CWindowImpl<CSpyIcon> {
 public:
  enum { kFlashTimer = 10001, kEraseTimer = 10002, kFlashEveryMs = 800, kFlashShownMs = 500 };
  enum { WM_WINDOW_PICKED = WM_USER + 1001 };

  CSpyIcon() = default;
  ~CSpyIcon() override;
  CSpyIcon(const CSpyIcon&) = delete;
  CSpyIcon& operator=(const CSpyIcon&) = delete;

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  // The outline of `rect` on a context of the screen: left and top below 0 are raised to 0, a
  // 3-pixel pen that draws through R2_NOTXORPEN, so the same call again takes it away.
  static void FlashRect(HDC dc, RECT rect);
  // The top-level window under the pointer: the window there, then its parents up to the last.
  static HWND GetRootWindowAtCursor();
  bool Dragging() const { return dragging_; }
  // The target at rest ("FOCUS").
  void ShowIdle() { ShowImage(&idle_, L"FOCUS"); }

 private:
  void OnLButtonDown();
  void OnLButtonUp();
  void OnTimer(UINT_PTR id);
  // A window the dialog may pick: neither the dialog nor the main window.
  bool Eligible(HWND root) const;
  void ShowImage(HICON* image, const wchar_t* name);
  void EraseFlash();

  HICON idle_ = nullptr;  // "FOCUS"
  HICON held_ = nullptr;  // "FOCUS1", the target lifted
  HCURSOR cursor_ = nullptr;
  bool dragging_ = false;
  bool flashed_ = false;
  RECT flash_{};
};

class CScreenSpyDialog : public ATL::CDialogImpl<CScreenSpyDialog>,
                         public WTL::CWinDataExchange<CScreenSpyDialog> {
 public:
  enum { IDD = 129, kTitleBox = 1027, kIcon = 1028, kTitleLabel = 1029, kDragHint = 1030 };

  CScreenSpyDialog();
  ~CScreenSpyDialog() override;
  CScreenSpyDialog(const CScreenSpyDialog&) = delete;
  CScreenSpyDialog& operator=(const CScreenSpyDialog&) = delete;

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  HWND Picked() const { return picked_; }
  CSpyIcon& Icon() { return icon_; }

 private:
  void OnInitDialog();
  void OnWindowPicked(HWND window);

  CSpyIcon icon_;
  HWND picked_ = nullptr;
  HICON bigIcon_ = nullptr;
};

// Runs the picker over the active window; true with the window when OK ended it after a pick.
bool PickWindowOnScreen(HWND* picked);
