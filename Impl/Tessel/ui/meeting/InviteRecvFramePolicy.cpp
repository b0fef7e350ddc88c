#include "Platform/user/SystemSettings.h"
#include "Tessel/ui/meeting/InviteRecvView.h"

BOOL CInviteRecvFramePolicy::GetFrameRect(RECT& rect) {
  RECT area{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  rect.left = area.left + (area.right - area.left - kDefaultWidth) / 2;
  rect.top = area.top + (area.bottom - area.top - kDefaultHeight) / 2;
  rect.right = rect.left + kDefaultWidth;
  rect.bottom = rect.top + kDefaultHeight;
  return TRUE;
}
