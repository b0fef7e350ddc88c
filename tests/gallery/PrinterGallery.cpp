// The print processor's status window while it prints and when the job is done.
#include <memory>

#include "Gallery.h"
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
