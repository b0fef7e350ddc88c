#include "Tessel/ui/chat/ChatView.h"
#include "Tessel/ui/chat/GroupView.h"
#include "Tessel/ui/framework/FramePlacement.h"

BOOL CChatFramePolicy::GetFrameRect(RECT& rect) {
  htmlayout::PlaceAtWorkAreaCentre(rect, kDefaultWidth, kDefaultHeight);
  return TRUE;
}

BOOL CGroupFramePolicy::GetFrameRect(RECT& rect) {
  htmlayout::PlaceAtWorkAreaCentre(rect, kDefaultWidth, kDefaultHeight);
  return TRUE;
}
