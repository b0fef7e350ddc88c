#include "Platform/resources/Resources.h"

#include <dlfcn.h>
#include <wctype.h>

#include <string>

#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/LastError.h"
#include "Platform/kernel/Modules.h"
#include "Platform/resources/ResourceTable.h"

namespace {

const TesselResourceTable* TableOf(HMODULE module) {
  void* symbol = nullptr;
  if (module) {
    symbol = reinterpret_cast<void*>(GetProcAddress(module, TESSEL_RESOURCE_TABLE_SYMBOL));
  } else {
    static void* self = dlopen(nullptr, RTLD_NOW);
    symbol = self ? dlsym(self, TESSEL_RESOURCE_TABLE_SYMBOL) : nullptr;
  }
  return static_cast<const TesselResourceTable*>(symbol);
}

// The text a name or type stands for: integer ids as "#n", the standard types by their name.
std::wstring KeyOf(LPCWSTR value, bool isType) {
  if (!IS_INTRESOURCE(value)) return value;
  unsigned id = static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(value));
  if (isType && id == 23) return L"html";
  if (isType && id == 2) return L"bmp";
  return L"#" + std::to_wstring(id);
}

bool SameNoCase(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (towlower(a[i]) != towlower(b[i])) return false;
  }
  return true;
}

}  // namespace

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) {
  if (!name || !type) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const TesselResourceTable* table = TableOf(module);
  if (!table) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  const std::wstring wantedName = KeyOf(name, false);
  const std::wstring wantedType = KeyOf(type, true);
  bool typeSeen = false;
  for (uint32_t i = 0; i < table->count; ++i) {
    const TesselResourceEntry& entry = table->entries[i];
    if (!SameNoCase(Platform::Utf8ToWide(entry.type), wantedType)) continue;
    typeSeen = true;
    if (SameNoCase(Platform::Utf8ToWide(entry.name), wantedName)) {
      return reinterpret_cast<HRSRC>(const_cast<TesselResourceEntry*>(&entry));
    }
  }
  SetLastError(typeSeen ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
  return nullptr;
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
  if (!resource) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  const auto* entry = reinterpret_cast<const TesselResourceEntry*>(resource);
  return const_cast<unsigned char*>(entry->data);
}

DWORD SizeofResource(HMODULE, HRSRC resource) {
  if (!resource) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  const auto* entry = reinterpret_cast<const TesselResourceEntry*>(resource);
  return static_cast<DWORD>(entry->end - entry->data);
}

// Resource data lives in the library's read-only image: locking is the address itself and
// freeing has nothing to do, as on Windows.
LPVOID LockResource(HGLOBAL data) { return data; }

BOOL FreeResource(HGLOBAL) { return FALSE; }
