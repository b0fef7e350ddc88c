#include "Platform/user/SystemSettings.h"
#include "Tessel/ui/chat/FileTransView.h"
#include "Tessel/ui/framework/FrameCascade.h"

// One cascade for the whole process: closing frames does not restart it.
BOOL CFileFramePolicy::GetFrameRect(RECT& rect) {
  static htmlayout::CFrameCascade cascade(kDefaultWidth, kDefaultHeight);
  RECT area{0, 0, 0, 0};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  rect = cascade.Next(area);
  return TRUE;
}
