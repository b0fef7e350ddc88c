// The installer's window, dialog 129: a small setup dialog without a caption that shows what it
// installs, the latest step on its status line and how far it is; it does the work on its first
// timer tick and closes itself.
#pragma once

#include <string>

#include "Platform/user/AtlDialog.h"
#include "printer/installer/StatusLine.h"

class CMainDlg : public ATL::CDialogImpl<CMainDlg>, public IStatusLine {
 public:
  enum { IDD = 129, kStatus = 1000, kIcon = 1001, kTitle = 1002, kProgress = 1003, kWorkTimer = 1000 };
  static const UINT kShowError = 2025;

  explicit CMainDlg(std::wstring commandLine) : commandLine_(std::move(commandLine)) {}
  ~CMainDlg() override;

  // Shown without doing the work, for a picture of the dialog.
  HWND Show(const std::wstring& title);

  void ShowStatusLine(const std::wstring& label, const std::wstring& text) override;
  void ShowSystemError(const std::wstring& label, DWORD code) override;
  void Pause(DWORD ms) override;
  void ShowProgress(int done, int total) override;

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId = 0) override;

 private:
  void OnInitDialog();
  void OnWork();
  std::wstring Title() const;

  std::wstring commandLine_;
  HICON icon_ = nullptr;
};

// The program: "-install", "-uninstall" or both in its command line (any case). An empty one
// ends at once with 0; otherwise the dialog's result once the work is done. Without a screen
// (and no dialog hook) the work runs without the window, its steps on the standard output.
int RunVaneInstaller(const std::wstring& commandLine);
