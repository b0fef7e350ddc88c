#include "Common/LibUser32.h"

CLibUser32::CLibUser32()
    : CDllProxyImpl(L"user32.dll"),
      changeFilter_(GetProcAs<ChangeFilterFn>("ChangeWindowMessageFilter")),
      changeFilterEx_(GetProcAs<ChangeFilterExFn>("ChangeWindowMessageFilterEx")) {}

BOOL CLibUser32::ChangeWindowMessageFilter(UINT message, DWORD flag) {
  return changeFilter_ ? changeFilter_(message, flag) : FALSE;
}

BOOL CLibUser32::ChangeWindowMessageFilterEx(HWND window, UINT message, DWORD action, void* changeInfo) {
  return changeFilterEx_ ? changeFilterEx_(window, message, action, changeInfo) : FALSE;
}
