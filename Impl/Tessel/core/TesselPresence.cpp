// Presence and client-state changes.
#include <boost/make_shared.hpp>

#include "Common/LogHelper.h"
#include "Platform/user/WindowState.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/net/UiEvents.h"
#include "Tessel/ui/main/LoginView.h"

void Tessel::SetState(int state, int reason) {
  state_.store(state);
  auto changed = boost::make_shared<UI::ClientStateChangedT<UI::UiData>>();
  changed->state = state;
  changed->code = reason;
  PostDataToSelf(changed);
}

// Never claimed: the frames and the modules react to every change after the core.
BOOL Tessel::OnUiData_ClientStateChanged(SmartData::IData* data) {
  const auto* changed = dynamic_cast<const UI::ClientStateChangedT<UI::UiData>*>(data);
  if (!changed) return FALSE;
  const wchar_t* method = L"Tessel::OnUiData_ClientStateChanged";
  switch (changed->state) {
    case kOffline:
      CLogHelper::Log(8, method, L"Offline");
      ClientOffline();
      break;
    case kLoggingIn:
      CLogHelper::Log(8, method, L"Login");
      CLoginFrame::OpenFrame(nullptr, 0, 0, nullptr, SW_SHOW);
      break;
    case kOnline:
      CLogHelper::Log(8, method, L"Online-%ls(%d)", account_.c_str(), userId_);
      ClientOnline();
      break;
    case kLoggingOff:
      CLogHelper::Log(8, method, L"Logoff");
      CLoginFrame::OpenFrame(nullptr, 0, 0, nullptr, SW_SHOW);
      break;
  }
  return FALSE;
}

// Answering presence requests and the transport's failures come with the messenger traffic;
// unclaimed, the frames and modules get them.
BOOL Tessel::OnMsgrData_Online(SmartData::IData*) { return FALSE; }
BOOL Tessel::OnMsgrData_Online2(SmartData::IData*) { return FALSE; }
BOOL Tessel::OnUiData_MsgrNetError(SmartData::IData*) { return FALSE; }
BOOL Tessel::OnUiData_MsgrTimeout(SmartData::IData*) { return FALSE; }
