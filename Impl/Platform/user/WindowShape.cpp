#include "Platform/user/WindowShape.h"

#include <mutex>

#include "Platform/gdi/Gdi.h"
#include "Platform/kernel/LastError.h"
#include "Platform/user/Display.h"
#include "Platform/user/WindowState.h"
#include "Platform/user/WindowTable.h"

using namespace Platform::user;

int SetWindowRgn(HWND window, HRGN region, BOOL redraw) {
  HRGN previous = nullptr;
  {
    std::lock_guard<std::mutex> guard(TableLock());
    Window* w = FindLocked(window);
    if (!w || w->remote) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    previous = w->region;
    w->region = region;
  }
  if (previous && previous != region) DeleteObject(reinterpret_cast<HGDIOBJ>(previous));
  SyncDisplay(window);
  if (redraw) InvalidateRect(window, nullptr, TRUE);
  return 1;
}

int GetWindowRgn(HWND window, HRGN region) {
  std::lock_guard<std::mutex> guard(TableLock());
  Window* w = FindLocked(window);
  if (!w || !w->region) return RGN_ERROR;
  return CombineRgn(region, w->region, nullptr, RGN_COPY);
}
