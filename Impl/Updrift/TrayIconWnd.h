// The updater's icon in the notification area: a hidden window of class "_Updrift_" that adds the
// icon, brings the main window forward when it is made and on a double click, and offers one
// item, Exit, on a right click. (The client's tray window of the same name is the client's own.)
#pragma once

#include <string>

#include "Common/LanguageTable.h"
#include "Platform/notifyarea/NotifyIcon.h"
#include "Platform/user/AtlWindow.h"

namespace Updrift {

typedef ATL::CWinTraits<WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, WS_EX_APPWINDOW | WS_EX_WINDOWEDGE>
    TrayTraits;

class TrayIconWnd : public ATL::CWindowImpl<TrayIconWnd, ATL::CWindow, TrayTraits> {
 public:
  DECLARE_WND_CLASS_EX(L"_Updrift_", CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, COLOR_WINDOW + 1)

  static constexpr UINT kIconId = 1000;
  static constexpr UINT kMsgIcon = 1371;  // the icon's callback, the mouse message in lParam
  static constexpr UINT kCmdExit = 32101;
  static constexpr size_t kLongestTip = 63;

  // Makes the hidden window and its icon at once; `texts` outlive it.
  TrayIconWnd(HWND mainWindow, const CLanguageTable& texts);
  ~TrayIconWnd() override;
  TrayIconWnd(const TrayIconWnd&) = delete;
  TrayIconWnd& operator=(const TrayIconWnd&) = delete;

  // A tip of fewer than 64 characters replaces the icon's; a longer one changes nothing.
  void SetTip(const std::wstring& text);

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;

 private:
  void AddIcon();
  void BringForward();
  void ShowMenu();

  HWND mainWindow_;
  const CLanguageTable& texts_;
  HICON icon_ = nullptr;
  NOTIFYICONDATAW iconData_{};
};

}  // namespace Updrift
