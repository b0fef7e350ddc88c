#include "Tessel/ui/framework/FramePlacement.h"
#include "Tessel/ui/main/LoginView.h"
#include "Tessel/ui/main/MainView.h"
#include "Tessel/ui/main/WebView.h"

BOOL CLoginFramePolicy::GetFrameRect(RECT& rect) {
  htmlayout::PlaceAtWorkAreaTopRight(rect, kDefaultWidth, kDefaultHeight);
  return TRUE;
}

BOOL CMainFramePolicy::GetFrameRect(RECT& rect) {
  htmlayout::PlaceAtWorkAreaTopRight(rect, kDefaultWidth, kDefaultHeight);
  return TRUE;
}

BOOL CWebFramePolicy::GetFrameRect(RECT& rect) {
  htmlayout::PlaceAtWorkAreaCentre(rect, kDefaultWidth, kDefaultHeight);
  return TRUE;
}
