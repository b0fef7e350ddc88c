// "Kernel32.dll" bound at run time for its file-system redirection calls of 64-bit Windows;
// either may be missing, and here both are.
#pragma once

#include "Common/DllProxy.h"

class CKernel32Dll : public CDllProxyImpl {
 public:
  typedef BOOL (*DisableRedirection)(void** old);
  typedef BOOL (*RevertRedirection)(void* old);

  CKernel32Dll() : CDllProxyImpl(L"Kernel32.dll") {}
  DisableRedirection Wow64DisableWow64FsRedirection() {
    return GetProcAs<DisableRedirection>("Wow64DisableWow64FsRedirection");
  }
  RevertRedirection Wow64RevertWow64FsRedirection() {
    return GetProcAs<RevertRedirection>("Wow64RevertWow64FsRedirection");
  }
};
