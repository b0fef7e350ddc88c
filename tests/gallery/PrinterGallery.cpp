// The print processor's status window while it prints and when the job is done, and the printer
// installer's window while it installs and when it is done.
#include <memory>

#include "Gallery.h"
#include "Platform/comctl/CommCtrl.h"
#include "printer/installer/MainDlg.h"
#include "printer/rasterwell/Frmproces.h"

namespace {

HWND Status(int page, int pages, const wchar_t* text) {
  static std::unique_ptr<TProcessForm> form;
  form = std::make_unique<TProcessForm>();
  if (!form->Open()) return nullptr;
  form->ShowPage(page, pages);
  if (page == pages) form->JobDone();
  form->ShowProcessStatus(text);
  return form->m_hWnd;
}

const bool registered = Gallery::Register({"print-status", {
    Gallery::Shown("page-2", [] {
      return Status(2, 3, L"converting /home/ann/.local/share/Temp/vaneprint/VANE2.BMP");
    }),
    Gallery::Shown("done", [] { return Status(3, 3, L"Print job is completed."); }),
}});

}  // namespace

namespace {

// The installer's window at a step, its items set as its work sets them (without the pauses).
HWND Setup(const wchar_t* status, int done, int total) {
  static std::unique_ptr<CMainDlg> dialog;
  dialog = std::make_unique<CMainDlg>(L"-install");
  HWND window = dialog->Show(L"Installing the VANE Printer");
  if (!window) return nullptr;
  SetWindowTextW(GetDlgItem(window, CMainDlg::kStatus), status);
  SendMessageW(GetDlgItem(window, CMainDlg::kProgress), PBM_SETRANGE32, 0, total);
  SendMessageW(GetDlgItem(window, CMainDlg::kProgress), PBM_SETPOS, static_cast<WPARAM>(done), 0);
  return window;
}

const bool registeredSetup = Gallery::Register({"printer-setup", {
    Gallery::Shown("installing", [] { return Setup(L"Copy Driver File : vane.ppd", 1, 2); }),
    Gallery::Shown("done", [] { return Setup(L"VanePrinter is installed.", 2, 2); }),
}});

}  // namespace
