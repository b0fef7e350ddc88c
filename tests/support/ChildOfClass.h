// The first window below a parent, at any depth, of a window class (letter case aside), as the
// slide-cast page looks for the slide show inside the slide-show page.
#pragma once

#include <cwchar>

#include "Platform/user/User.h"

inline HWND ChildOfClass(HWND parent, const wchar_t* windowClass) {
  struct Search {
    const wchar_t* windowClass;
    HWND found;
  } search{windowClass, nullptr};
  EnumChildWindows(
      parent,
      [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        wchar_t name[64] = {};
        GetClassNameW(window, name, 64);
        if (wcscasecmp(name, s->windowClass) != 0) return TRUE;
        s->found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}
