// The converter's dialog (102), shown minimized: the deck to convert in edit 1000, "Broswer"
// (1001) to choose it, "2ppt" (1003) to choose where the older format goes and convert. Every
// conversion runs on a thread of its own; the dialog keeps the newest one's handle.
#pragma once

#include "Platform/user/AtlDialog.h"
#include "Tessel/deckfold/Resources.h"

class CdeckfoldDlg : public ATL::CDialogImpl<CdeckfoldDlg>, public WTL::CWinDataExchange<CdeckfoldDlg> {
 public:
  enum { IDD = IDD_DECKFOLD_DIALOG };

  CdeckfoldDlg();
  ~CdeckfoldDlg() override;
  CdeckfoldDlg(const CdeckfoldDlg&) = delete;
  CdeckfoldDlg& operator=(const CdeckfoldDlg&) = delete;

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;

  // The newest conversion's thread, null before the first.
  HANDLE LastConversion() const { return conversion_; }

 private:
  void OnInitDialog();
  bool OnSysCommand(WPARAM command);
  bool OnPaint();
  void OnBrowse();
  void OnConvert();

  HICON icon_ = nullptr;
  HANDLE conversion_ = nullptr;
};
