// The slide-deck converter's dialog and its about box. The dialog shows itself minimized; the
// gallery restores it for the picture, as a person does from the task bar.
#include <memory>

#include "Gallery.h"
#include "Platform/user/User.h"
#include "Tessel/deckfold/AboutDlg.h"
#include "Tessel/deckfold/deckfoldDlg.h"

namespace {

HWND Converter(const wchar_t* deck) {
  static std::unique_ptr<CdeckfoldDlg> dialog;
  dialog = std::make_unique<CdeckfoldDlg>();
  HWND window = dialog->Create(nullptr);
  if (!window) return nullptr;
  if (deck) SetWindowTextW(GetDlgItem(window, IDC_SOURCE), deck);
  ShowWindow(window, SW_RESTORE);
  return window;
}

HWND About() {
  static std::unique_ptr<CAboutDlg> dialog;
  dialog = std::make_unique<CAboutDlg>();
  HWND window = dialog->Create(nullptr);
  if (window) ShowWindow(window, SW_SHOW);
  return window;
}

const bool converter = Gallery::Register({"deckfold", {
    Gallery::Shown("empty", [] { return Converter(nullptr); }),
    Gallery::Shown("chosen", [] { return Converter(L"/home/ann/Documents/Lessons/Fractions and decimals.pptx"); }),
    Gallery::Shown("about", About),
}});

}  // namespace
