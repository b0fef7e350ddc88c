#include "Tessel/ui/meeting/MeetPage.h"

#include "Tessel/core/events/UiMeetEvents.h"
#include "Tessel/meeting/MeetCore.h"
#include "Tessel/ui/meeting/MeetRoles.h"

CMeetPage::~CMeetPage() { Unregister(); }

BOOL CMeetPage::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                     DWORD mapId) {
  if (CHTMLViewBase::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
  if (mapId != 0 || !IsMeetEventMessage(message) || wParam == 0) return FALSE;
  auto* event = reinterpret_cast<SmartData::IData*>(wParam);
  int* handled = reinterpret_cast<int*>(lParam);
  if (message == UI::MeetChangedT<UI::UiData>::kType) {
    const auto* changed = dynamic_cast<const UI::MeetChangedT<UI::UiData>*>(event);
    if (changed && changed->chairman) SetHost(static_cast<int>(client_.GetConnectInfo().chairmanId));
  }
  return OnMeetEvent(message, event, handled, result);
}

BOOL CMeetPage::OnMeetEvent(UINT, SmartData::IData*, int*, LRESULT&) { return FALSE; }

void CMeetPage::SetRole(int role) { SetBodyAttribute("role", MeetRoles::RoleName(role)); }

void CMeetPage::SetHost(int userId) {
  const bool own = userId != 0 && userId == MEET::SelfUserId();
  SetBodyAttribute("host", own ? L"true" : L"false");
}

LRESULT CMeetPage::OnDocumentComplete() {
  SetRole(OwnRole());
  return 0;
}
