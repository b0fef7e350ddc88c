#include "Tessel/managers/MsgrMgr.h"

MsgrMgr* MsgrMgr::Instance() {
  static MsgrMgr manager;
  return &manager;
}

// The messenger records and directory replies that this manager stores come with its handlers;
// until then it claims nothing, so nothing is hidden from the modules after it.
BOOL MsgrMgr::ProcessWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&, DWORD) { return FALSE; }
