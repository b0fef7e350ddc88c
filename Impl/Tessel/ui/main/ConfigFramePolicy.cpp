#include "Platform/user/SystemSettings.h"
#include "Tessel/ui/main/CfgUser.h"
#include "Tessel/ui/main/ProfilePage.h"

BOOL CConfigFramePolicy::GetFrameRect(RECT& rect) {
  RECT area{0, 0, 0, 0};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  const UINT width = kDefaultWidth;
  const UINT height = kDefaultHeight;
  UINT x = static_cast<UINT>(area.right - area.left - kDefaultWidth) / 2;
  UINT y = static_cast<UINT>(area.bottom - area.top - kDefaultHeight) / 2;
  // Compared without sign, so a work area narrower than the frame also puts it at the right edge.
  if (x + width > static_cast<UINT>(area.right) || y + height > static_cast<UINT>(area.bottom)) {
    x = static_cast<UINT>(area.right - kDefaultWidth);
    y = static_cast<UINT>(area.bottom - kDefaultHeight);
  }
  const LONG left = area.left + static_cast<LONG>(x);
  const LONG top = area.top + static_cast<LONG>(y);
  rect = RECT{left, top, left + kDefaultWidth, top + kDefaultHeight};
  return TRUE;
}

BOOL CProfileFramePolicy::GetFrameRect(RECT& rect) { return CConfigFramePolicy::GetFrameRect(rect); }
