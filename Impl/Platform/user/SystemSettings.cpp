#include "Platform/user/SystemSettings.h"

#include <mutex>

#include "Platform/kernel/LastError.h"

namespace {

// Headless: one screen of a common size, the task bar's height kept free at the bottom.
constexpr LONG kScreenWidth = 1920;
constexpr LONG kScreenHeight = 1080;
constexpr LONG kTaskBarHeight = 40;

std::mutex g_settingsLock;
RECT g_workArea{0, 0, kScreenWidth, kScreenHeight - kTaskBarHeight};
DWORD g_highContrastFlags = 0;

}  // namespace

BOOL SystemParametersInfoW(UINT action, UINT, LPVOID pvParam, UINT) {
  if (!pvParam) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> guard(g_settingsLock);
  switch (action) {
    case SPI_GETWORKAREA:
      *static_cast<RECT*>(pvParam) = g_workArea;
      return TRUE;
    case SPI_SETWORKAREA:
      g_workArea = *static_cast<const RECT*>(pvParam);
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
      return kScreenWidth;
    case SM_CYSCREEN:
      return kScreenHeight;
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
