#include "Tessel/ui/framework/FramePlacement.h"
#include "Tessel/ui/main/ProfilePage.h"

BOOL CProfileFramePolicy::GetFrameRect(RECT& rect) {
  htmlayout::PlaceAtWorkAreaCentre(rect, kDefaultWidth, kDefaultHeight);
  return TRUE;
}
