#include "Platform/user/WindowIcon.h"

#include "Platform/resources/Resources.h"

struct HICON__ {
  std::string bytes;
};

namespace Platform {

HICON LoadIconResource(HMODULE module, LPCWSTR name) {
  if (!module || !name) return nullptr;
  for (const wchar_t* type : {L"png", L"svg", L"ico"}) {
    HRSRC found = FindResourceW(module, name, type);
    if (!found) continue;
    const void* bytes = LockResource(LoadResource(module, found));
    const DWORD size = SizeofResource(module, found);
    if (!bytes || !size) continue;
    return new HICON__{std::string(static_cast<const char*>(bytes), size)};
  }
  return nullptr;
}

const std::string* IconBytes(HICON icon) { return icon ? &icon->bytes : nullptr; }

}  // namespace Platform

BOOL DestroyIcon(HICON icon) {
  delete icon;
  return icon ? TRUE : FALSE;
}
