#include "Common/DllProxy.h"

#include "Platform/kernel/Modules.h"

CDllProxyImpl::CDllProxyImpl(const wchar_t* libraryName)
    : module_(libraryName && *libraryName ? LoadLibraryW(libraryName) : nullptr) {}

CDllProxyImpl::~CDllProxyImpl() {
  if (module_) FreeLibrary(module_);
}

FARPROC CDllProxyImpl::GetProc(const char* name) {
  if (!module_ || !name) return nullptr;
  return GetProcAddress(module_, name);
}
