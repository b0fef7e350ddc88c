#include "Tessel/managers/MeetMgr.h"

MeetMgr* MeetMgr::Instance() {
  static MeetMgr manager;
  return &manager;
}

// The meeting records this manager handles come with the meeting handlers; until then it claims
// nothing.
BOOL MeetMgr::ProcessWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&, DWORD) { return FALSE; }
