#include "Platform/user/SystemSettings.h"

#include <mutex>

#include "Platform/kernel/LastError.h"
#include "Platform/user/Display.h"
#include "Platform/user/XScreen.h"

namespace {

// Headless: one screen of a common size, the task bar's height kept free at the bottom. On a
// display its primary monitor's size and work area count instead.
constexpr LONG kScreenWidth = 1920;
constexpr LONG kScreenHeight = 1080;
constexpr LONG kTaskBarHeight = 40;

std::mutex g_settingsLock;
RECT g_workArea{0, 0, kScreenWidth, kScreenHeight - kTaskBarHeight};
bool g_workAreaSet = false;  // a work area set by the program wins over the display's
DWORD g_highContrastFlags = 0;

// The display's screen when there is one (from threads other than the display's, the X screen's
// size), else the stand-in.
RECT Screen() {
  RECT screen{}, work{};
  if (Platform::GetDisplayArea(&screen, &work)) return screen;
  SIZE x{};
  if (Platform::user::XScreenSize(&x)) return RECT{0, 0, x.cx, x.cy};
  return RECT{0, 0, kScreenWidth, kScreenHeight};
}

}  // namespace

BOOL SystemParametersInfoW(UINT action, UINT, LPVOID pvParam, UINT) {
  if (!pvParam) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  RECT screen{}, work{};
  const bool shown = action == SPI_GETWORKAREA && Platform::GetDisplayArea(&screen, &work);
  std::lock_guard<std::mutex> guard(g_settingsLock);
  switch (action) {
    case SPI_GETWORKAREA:
      *static_cast<RECT*>(pvParam) = shown && !g_workAreaSet ? work : g_workArea;
      return TRUE;
    case SPI_SETWORKAREA:
      g_workArea = *static_cast<const RECT*>(pvParam);
      g_workAreaSet = true;
      return TRUE;
    case SPI_GETHIGHCONTRAST:
      static_cast<HIGHCONTRASTW*>(pvParam)->dwFlags = g_highContrastFlags;
      return TRUE;
    case SPI_SETHIGHCONTRAST:
      g_highContrastFlags = static_cast<const HIGHCONTRASTW*>(pvParam)->dwFlags;
      return TRUE;
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN:
      return Screen().right - Screen().left;
    case SM_CYSCREEN:
      return Screen().bottom - Screen().top;
    case SM_CXFULLSCREEN:
      return kScreenWidth;
    case SM_CYFULLSCREEN:
      return kScreenHeight - kTaskBarHeight;
    case SM_CXICON:
    case SM_CYICON:
      return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
      return 16;
  }
  return 0;
}

DWORD GetSysColor(int index) { return index == COLOR_WINDOW ? RGB(0xff, 0xff, 0xff) : RGB(0, 0, 0); }

namespace {

HMONITOR const kPrimaryMonitor = reinterpret_cast<HMONITOR>(0x4D4F);

}  // namespace

HMONITOR MonitorFromPoint(POINT point, DWORD flags) {
  const RECT screen = Screen();
  const bool on = point.x >= screen.left && point.x < screen.right && point.y >= screen.top && point.y < screen.bottom;
  return on || flags != MONITOR_DEFAULTTONULL ? kPrimaryMonitor : nullptr;
}

BOOL GetMonitorInfoW(HMONITOR monitor, MONITORINFO* info) {
  if (monitor != kPrimaryMonitor || !info || info->cbSize < sizeof(MONITORINFO)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  info->rcMonitor = Screen();
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &info->rcWork, 0);
  info->dwFlags = MONITORINFOF_PRIMARY;
  return TRUE;
}
