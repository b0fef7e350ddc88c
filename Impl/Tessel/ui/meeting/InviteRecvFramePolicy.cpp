#include "Tessel/ui/framework/FramePlacement.h"
#include "Tessel/ui/meeting/InviteRecvView.h"

BOOL CInviteRecvFramePolicy::GetFrameRect(RECT& rect) {
  htmlayout::PlaceAtWorkAreaCentre(rect, kDefaultWidth, kDefaultHeight);
  return TRUE;
}
