#include "Tessel/ui/chat/FileTransView.h"
#include "Tessel/ui/framework/FramePlacement.h"

BOOL CFileTransFramePolicy::GetFrameRect(RECT& rect) {
  htmlayout::PlaceAtWorkAreaCentre(rect, kDefaultWidth, kDefaultHeight);
  return TRUE;
}
