#include "Tessel/deckfold/deckfold.h"

#include "Platform/comctl/CommCtrl.h"
#include "Platform/kernel/Handles.h"
#include "Tessel/deckfold/ConvertDeck.h"
#include "Tessel/deckfold/deckfoldDlg.h"

int CdeckfoldApp::InitInstance(const std::vector<std::wstring>& arguments) {
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  CdeckfoldDlg dialog;
  if (arguments.size() < 3) {
    dialog.DoModal(nullptr);
    return 0;
  }
  if (HANDLE conversion = StartConversion(arguments[1], arguments[2], true)) CloseHandle(conversion);
  return 0;
}
