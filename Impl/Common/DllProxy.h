// Libraries bound at run time by name. Each derived class looks up the operations it needs and
// checks IsLoaded first: a library that is missing leaves a proxy that finds nothing.
#pragma once

#include "Platform/kernel/WinTypes.h"

class CDllProxy {
 public:
  virtual ~CDllProxy() = default;
  virtual FARPROC GetProc(const char* name) = 0;
  virtual int IsLoaded() = 0;
};

class CDllProxyImpl : public CDllProxy {
 public:
  explicit CDllProxyImpl(const wchar_t* libraryName);
  ~CDllProxyImpl() override;
  CDllProxyImpl(const CDllProxyImpl&) = delete;
  CDllProxyImpl& operator=(const CDllProxyImpl&) = delete;

  FARPROC GetProc(const char* name) override;
  int IsLoaded() override { return module_ ? 1 : 0; }

  // The export as the function type the caller declares for it.
  template <class Function>
  Function GetProcAs(const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProc(name)));
  }

 protected:
  HMODULE module_;
};
