// The system's user-interface library, bound at run time for its message filter: where it has
// none (older systems, or one without integrity levels), allowing a message does nothing.
#pragma once

#include "Common/DllProxy.h"

class CLibUser32 : public CDllProxyImpl {
 public:
  CLibUser32();
  bool HasChangeWindowMessageFilter() const { return changeFilter_ != nullptr; }
  // Adds (flag 1) or removes (flag 2) a message of other processes; FALSE without the export.
  BOOL ChangeWindowMessageFilter(UINT message, DWORD flag);
  BOOL ChangeWindowMessageFilterEx(HWND window, UINT message, DWORD action, void* changeInfo);

 private:
  typedef BOOL (*ChangeFilterFn)(UINT, DWORD);
  typedef BOOL (*ChangeFilterExFn)(HWND, UINT, DWORD, void*);
  ChangeFilterFn changeFilter_;
  ChangeFilterExFn changeFilterEx_;
};
