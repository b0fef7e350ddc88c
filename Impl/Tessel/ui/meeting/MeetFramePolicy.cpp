#include "Platform/user/SystemSettings.h"
#include "Tessel/ui/meeting/MeetView.h"

BOOL CMeetFramePolicy::GetFrameRect(RECT& rect) {
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &rect, 0);
  return TRUE;
}
