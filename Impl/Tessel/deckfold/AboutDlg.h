// The about box (dialog 100), opened from the converter's system menu.
#pragma once

#include "Platform/user/AtlDialog.h"
#include "Tessel/deckfold/Resources.h"

class CAboutDlg : public ATL::CDialogImpl<CAboutDlg> {
 public:
  enum { IDD = IDD_ABOUTBOX };

  CAboutDlg();
  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
};
