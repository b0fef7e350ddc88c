// The resource library ("ResDll.dll"): the client's pages, images and language tables, bound by
// name at start-up. One instance per process; every page and image loader reads it.
#pragma once

#include <memory>

#include "Common/DllProxy.h"

class CLibResource : public CDllProxyImpl {
 public:
  // A resource named like a file: "CHS.xml" is the resource "CHS" of type "xml".
  struct Data {
    const void* bytes = nullptr;
    DWORD size = 0;
    explicit operator bool() const { return bytes && size > 0; }
  };

  explicit CLibResource(const wchar_t* libraryName) : CDllProxyImpl(libraryName) {}

  // Null when the library did not load.
  HMODULE GetModule() const { return module_; }
  // Nothing when the library is not loaded, the name has no type after its last "." or is longer
  // than 99 characters, or the resource is missing or empty.
  Data LoadFileResource(const wchar_t* fileName) const;
};

// The process's resource library; null until the start-up has made it.
CLibResource* GetLibResource();
// Replaces the process's resource library (the previous one is freed).
void SetLibResource(std::unique_ptr<CLibResource> library);
