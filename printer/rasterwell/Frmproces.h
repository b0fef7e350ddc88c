// The status window of a print job, "Process Status": what the job does now, how far it is
// through its pages, and the button that cancels it. A modeless dialog from the program's own
// template; its messages are served whenever the job shows a status.
#pragma once

#include <string>

#include "Platform/user/AtlDialog.h"

class TProcessForm : public ATL::CDialogImpl<TProcessForm> {
 public:
  enum { IDD = 101, kProcessLabel = 1001, kProgress = 1002, kPageLabel = 1003, kCancel = IDCANCEL };

  TProcessForm() = default;
  ~TProcessForm() override;

  // Makes, centres on the desktop and shows the window; false when it cannot be made.
  bool Open();
  void Close();
  bool Exists() const { return ::IsWindow(m_hWnd) != FALSE; }
  // Set by the cancel button (or Escape).
  bool Cancelled() const { return cancelled_; }

  // The label's text, shown at once; then every pending window message is handled, which is where
  // a click on the button arrives. Nothing when the window does not exist.
  void ShowProcessStatus(const std::wstring& text);
  // "Page <page> of <pages>" and the bar that far.
  void ShowPage(int page, int pages);
  // The job is over: nothing is left to cancel.
  void JobDone();
  const std::wstring& Status() const { return status_; }

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId = 0) override;

 private:
  void BitBtn1Click() { cancelled_ = true; }

  bool cancelled_ = false;
  std::wstring status_;
};
