#include "Tessel/ui/framework/FramePolicies.h"

#include "Platform/user/SystemSettings.h"
#include "Tessel/ui/framework/FrameCascade.h"
#include "Tessel/ui/framework/FramePlacement.h"

namespace htmlayout {

const wchar_t* SkinFileName(FrameSkin skin) {
  switch (skin) {
    case kSkinDialog:
      return L"skindialog.htm";
    case kSkinDialog2:
      return L"skindialog2.htm";
    case kSkinEmpty:
      break;
  }
  return L"skinempty.htm";
}

}  // namespace htmlayout

namespace {

RECT WorkArea() {
  RECT area{0, 0, 0, 0};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  return area;
}

template <class Policy>
BOOL TopRight(RECT& rect) {
  htmlayout::PlaceAtWorkAreaTopRight(rect, Policy::kDefaultWidth, Policy::kDefaultHeight);
  return TRUE;
}

template <class Policy>
BOOL Centred(RECT& rect) {
  htmlayout::PlaceAtWorkAreaCentre(rect, Policy::kDefaultWidth, Policy::kDefaultHeight);
  return TRUE;
}

// One cascade per policy for the whole process: closing frames does not restart it.
template <class Policy>
BOOL Cascade(RECT& rect) {
  static htmlayout::CCornerCascade cascade(Policy::kDefaultWidth, Policy::kDefaultHeight);
  rect = cascade.Next(WorkArea());
  return TRUE;
}

}  // namespace

BOOL CMainFramePolicy::GetFrameRect(RECT& rect) { return TopRight<CMainFramePolicy>(rect); }
BOOL CLoginFramePolicy::GetFrameRect(RECT& rect) { return TopRight<CLoginFramePolicy>(rect); }
BOOL CChatFramePolicy::GetFrameRect(RECT& rect) { return Cascade<CChatFramePolicy>(rect); }
BOOL CGroupFramePolicy::GetFrameRect(RECT& rect) { return Cascade<CGroupFramePolicy>(rect); }
BOOL CHistoryFramePolicy::GetFrameRect(RECT& rect) { return Cascade<CHistoryFramePolicy>(rect); }
BOOL CSearchFramePolicy::GetFrameRect(RECT& rect) { return Cascade<CSearchFramePolicy>(rect); }
BOOL CProfileFramePolicy::GetFrameRect(RECT& rect) { return Cascade<CProfileFramePolicy>(rect); }
BOOL CWebFramePolicy::GetFrameRect(RECT& rect) { return Centred<CWebFramePolicy>(rect); }
BOOL CP2PFramePolicy::GetFrameRect(RECT& rect) { return Centred<CP2PFramePolicy>(rect); }
BOOL CInviteSendFramePolicy::GetFrameRect(RECT& rect) { return Centred<CInviteSendFramePolicy>(rect); }
BOOL CVoteFramePolicy::GetFrameRect(RECT& rect) { return Centred<CVoteFramePolicy>(rect); }

BOOL CMeetFramePolicy::GetFrameRect(RECT& rect) {
  rect = WorkArea();
  return TRUE;
}

BOOL CFileFramePolicy::GetFrameRect(RECT& rect) {
  static htmlayout::CFrameCascade cascade(kDefaultWidth, kDefaultHeight);
  rect = cascade.Next(WorkArea());
  return TRUE;
}

BOOL CInviteRecvFramePolicy::GetFrameRect(RECT& rect) {
  const RECT area = WorkArea();
  rect.right = area.right - 10;
  rect.left = rect.right - kDefaultWidth;
  rect.bottom = area.bottom - 10;
  rect.top = rect.bottom - kDefaultHeight;
  return TRUE;
}

BOOL CConfigFramePolicy::GetFrameRect(RECT& rect) {
  const RECT area = WorkArea();
  const UINT width = kDefaultWidth;
  const UINT height = kDefaultHeight;
  INT x = (area.right - area.left - kDefaultWidth) / 2;
  INT y = (area.bottom - area.top - kDefaultHeight) / 2;
  // Compared without sign, so a work area narrower than the frame also puts it at the right edge.
  if (static_cast<UINT>(x) + width > static_cast<UINT>(area.right) ||
      static_cast<UINT>(y) + height > static_cast<UINT>(area.bottom)) {
    x = area.right - kDefaultWidth;
    y = area.bottom - kDefaultHeight;
  }
  rect = RECT{area.left + x, area.top + y, area.left + x + kDefaultWidth, area.top + y + kDefaultHeight};
  return TRUE;
}
