#include "Tessel/db/CommonMgr.h"

CommonMgr* CommonMgr::Instance() {
  static CommonMgr manager;
  return &manager;
}

// The server-entry reply that this manager stores comes with the entry queries; until then it
// claims nothing.
BOOL CommonMgr::ProcessWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&, DWORD) { return FALSE; }
