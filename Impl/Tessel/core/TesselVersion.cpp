// The check of the server's version file before the client starts.
#include "Common/LanguageTable.h"
#include "Common/Version.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/Tools.h"
#include "Tessel/core/Updater.h"

BOOL Tessel::CheckUpdate() {
  const UrlExpander expand = [](std::wstring& url) { CTools::ExpandUrl(url); };
  const int result = CheckServerVersion(expand);
  if (result == 2) {
    Load_Updrift(2, expand);  // offered: the client starts beside the updater
    return TRUE;
  }
  if (result != 1) return TRUE;
  const std::wstring text = GetLanguageTable().GetText(L"MSGBOX_NEWVERSION");
  if (CTools::MsgBox(nullptr, text.c_str(), nullptr, MB_OK) == IDOK) {
    Load_Updrift(1, expand);
    PostQuitMessage(0);
  }
  return FALSE;
}
