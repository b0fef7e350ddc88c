#include <algorithm>
#include <cwchar>

#include "Platform/kernel/LastError.h"
#include "Platform/user/Window.h"
#include "Platform/user/WindowTable.h"

using namespace Platform::user;

#define ERROR_CLASS_HAS_WINDOWS 1412u

ATOM RegisterClassExW(const WNDCLASSEXW* windowClass) {
  if (!windowClass || !windowClass->lpszClassName || IS_INTRESOURCE(windowClass->lpszClassName) ||
      !*windowClass->lpszClassName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto added = std::make_shared<WindowClass>();
  added->name = windowClass->lpszClassName;
  added->info = *windowClass;
  added->info.cbSize = sizeof(WNDCLASSEXW);
  added->info.lpszMenuName = nullptr;
  std::lock_guard<std::mutex> guard(TableLock());
  if (!AddClassLocked(added)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  return added->atom;
}

ATOM RegisterClassW(const WNDCLASSW* windowClass) {
  if (!windowClass) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  WNDCLASSEXW ex{sizeof(WNDCLASSEXW), windowClass->style, windowClass->lpfnWndProc, windowClass->cbClsExtra,
                 windowClass->cbWndExtra, windowClass->hInstance, windowClass->hIcon, windowClass->hCursor,
                 windowClass->hbrBackground, windowClass->lpszMenuName, windowClass->lpszClassName, nullptr};
  return RegisterClassExW(&ex);
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE) {
  std::lock_guard<std::mutex> guard(TableLock());
  std::shared_ptr<WindowClass> found = FindClassLocked(className);
  if (!found) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  const auto& windows = WindowsLocked();
  if (std::any_of(windows.begin(), windows.end(), [&](const auto& w) { return w.second->windowClass == found; })) {
    SetLastError(ERROR_CLASS_HAS_WINDOWS);
    return FALSE;
  }
  RemoveClassLocked(className);
  return TRUE;
}

BOOL GetClassInfoExW(HINSTANCE, LPCWSTR className, WNDCLASSEXW* windowClass) {
  std::lock_guard<std::mutex> guard(TableLock());
  std::shared_ptr<WindowClass> found = FindClassLocked(className);
  if (!found || !windowClass) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  *windowClass = found->info;
  return found->atom;
}

int GetClassNameW(HWND window, LPWSTR buffer, int size) {
  std::lock_guard<std::mutex> guard(TableLock());
  Window* w = FindLocked(window);
  if (!w || !buffer || size <= 0) {
    SetLastError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  const std::wstring& name = w->windowClass->name;
  const size_t copied = std::min(name.size(), static_cast<size_t>(size - 1));
  wmemcpy(buffer, name.data(), copied);
  buffer[copied] = L'\0';
  return static_cast<int>(copied);
}
