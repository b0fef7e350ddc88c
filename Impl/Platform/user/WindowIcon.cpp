#include "Platform/user/WindowIcon.h"

#include "Platform/resources/Resources.h"
#include "Platform/user/Display.h"
#include "Platform/user/IconData.h"

namespace Platform {

HICON LoadIconResource(HMODULE module, LPCWSTR name) {
  if (!name) return nullptr;
  for (const wchar_t* type : {L"png", L"svg", L"ico"}) {
    HRSRC found = FindResourceW(module, name, type);
    if (!found) continue;
    const void* bytes = LockResource(LoadResource(module, found));
    const DWORD size = SizeofResource(module, found);
    if (!bytes || !size) continue;
    HICON icon = new HICON__;
    icon->bytes.assign(static_cast<const char*>(bytes), size);
    return icon;
  }
  return nullptr;
}

const std::string* IconBytes(HICON icon) { return icon ? &icon->bytes : nullptr; }

}  // namespace Platform

BOOL DestroyIcon(HICON icon) {
  if (!icon) return FALSE;
  if (icon->shared) return TRUE;
  Platform::user::DropDisplayCursor(Platform::user::ForgetCursor(icon));
  delete icon;
  return TRUE;
}
