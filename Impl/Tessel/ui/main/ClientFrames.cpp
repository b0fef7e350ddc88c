#include "Tessel/ui/main/ClientFrames.h"

#include <set>

#include "Common/CmdLine.h"
#include "Common/ConfigMgr.h"
#include "Platform/user/WindowState.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/Tools.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/ui/main/LoginView.h"
#include "Tessel/ui/main/MainView.h"
#include "Tessel/ui/main/WebView.h"

namespace {

typedef UI::ClientStateChangedT<UI::UiData> ClientStateChanged;

// Web windows of the last session show pages of its user.
void CloseWebFrames(Tessel& core) {
  std::set<HWND> closed;
  for (HWND web = core.QueryFrame(CWebView::kFrameKind, 0, 0, nullptr); web && closed.insert(web).second;
       web = core.QueryFrame(CWebView::kFrameKind, 0, 0, nullptr)) {
    UI::CloseFrameT<UI::UiData> close;
    core.PerformDataTo(web, &close);
  }
}

void OpenOnlineFrames(Tessel& core) {
  CloseWebFrames(core);
  CConfigMgr* config = GetAppConfig();
  std::wstring popup = config->GetString(L"im", L"popup");
  if (!popup.empty()) {
    CTools::ExpandUrl(popup, core.GetUserId(), core.GetEmail().c_str());
    CWebFrame::OpenFrame(core.QueryFrame(CMainView::kFrameKind, 0, 0, nullptr), 0, 0, popup.c_str(), SW_SHOW);
  }
  if (LowerAscii(config->GetString(L"config", L"conference_mode")) == L"true") return;
  if (!core.QueryFrame(CMainView::kFrameKind, 0, 0, nullptr)) CMainFrame::OpenFrame(nullptr, 0, 0, nullptr, SW_SHOW);
}

// Never claims the event: the frames and the managers see every change too.
BOOL OnStateChanged(SmartData::IData* data, LRESULT&) {
  const auto* changed = dynamic_cast<const ClientStateChanged*>(data);
  if (!changed) return FALSE;
  Tessel& core = *Tessel::Instance();
  switch (changed->state) {
    case Tessel::kOnline:
      OpenOnlineFrames(core);
      break;
    case Tessel::kOffline:
      // A client that ends with this log-off shows nothing more.
      if (core.GetExitCode() == Tessel::kExitEnd) break;
      CLoginFrame::OpenFrame(nullptr, 0, 0, nullptr, SW_SHOW);
      break;
    case Tessel::kLoggingIn:
    case Tessel::kLoggingOff:
      CLoginFrame::OpenFrame(nullptr, 0, 0, nullptr, SW_SHOW);
      break;
  }
  return FALSE;
}

}  // namespace

namespace ClientFrames {

void Register() {
  Tessel::Instance()->Events().Add<ClientStateChanged>(Core::EventRegistry::Stage::kCore, OnStateChanged);
}

}  // namespace ClientFrames
