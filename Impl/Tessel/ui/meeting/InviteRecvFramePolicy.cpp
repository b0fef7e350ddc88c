#include "Platform/user/SystemSettings.h"
#include "Tessel/ui/meeting/InviteRecvView.h"

BOOL CInviteRecvFramePolicy::GetFrameRect(RECT& rect) {
  RECT area{0, 0, 0, 0};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  rect.right = area.right - 10;
  rect.left = rect.right - kDefaultWidth;
  rect.bottom = area.bottom - 10;
  rect.top = rect.bottom - kDefaultHeight;
  return TRUE;
}
