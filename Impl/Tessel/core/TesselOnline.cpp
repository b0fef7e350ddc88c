// Going online after a login, and the ways back offline.
#include <exception>

#include <boost/make_shared.hpp>

#include "Common/ConfigMgr.h"
#include "Common/DomainList.h"
#include "Common/LogHelper.h"
#include "Common/Paths.h"
#include "Platform/user/MessageQueue.h"
#include "Platform/user/WindowState.h"
#include "Tessel/core/PendingCommand.h"
#include "Tessel/core/Task_CommandLine.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/managers/Manager.h"
#include "Tessel/net/UiEvents.h"
#include "Tessel/ui/main/LoginView.h"
#include "Tessel/ui/main/MainView.h"

namespace {

// The companion program, told each time the client goes offline with nothing pending.
const wchar_t kCompanionWindow[] = L"__Meridel__";
const UINT kCompanionOffline = 1226;
// A frame of the online session that never outlives it.
const int kFrameKindClosedOffline = 3009;

}  // namespace

void Tessel::TermClient(int reason) {
  CLogHelper::Log(8, L"Tessel::TermClient()", L"begin");
  SetState(kOffline, reason);
  CloseFrame(nullptr);
  // Leaving the LAN group and closing the messenger transport come with the transport.
  for (Manager* manager = Manager::Head(nullptr); manager; manager = manager->Next()) manager->Shutdown();
  LocalDB::Instance().Shutdown();
  CLogHelper::Log(8, L"Tessel::TermClient()", L"end");
}

void Tessel::Logoff(bool atOnce) {
  if (state_.load() == kOffline) return;
  if (atOnce) {
    TermClient(5);
    return;
  }
  // The server's acknowledgement of the notice, or its time-out, ends the login.
  logoffSequence_ = SendLogoffNotice();
  SetState(kLoggingOff, 0);
}

void Tessel::ClientReload() {
  const wchar_t* method = L"Tessel::ClientReload()";
  CLogHelper::Log(8, method, L"begin");
  try {
    bool ok = true;
    for (Manager* manager = Manager::Head(nullptr); manager && ok; manager = manager->Next()) {
      if (!manager->Reload()) {
        CLogHelper::Log(8, method, L"%ls failed! ", manager->GetName());
        ok = false;
      } else if (IsLoginCanceled()) {
        CLogHelper::Log(8, method, L"%ls canceled! ", manager->GetName());
        ok = false;
      } else {
        CLogHelper::Log(8, method, L"%ls success!", manager->GetName());
      }
    }
    auto done = boost::make_shared<UI::ReloadCompleteT<UI::UiData>>();
    done->ok = ok;
    PostDataToSelf(done);
  } catch (const std::exception& e) {
    CLogHelper::Log(8, method, L"%s", e.what());
  }
  CLogHelper::Log(8, method, L"end");
}

BOOL Tessel::OnUiData_ReloadComplete(SmartData::IData* data) {
  const auto* done = dynamic_cast<const UI::ReloadCompleteT<UI::UiData>*>(data);
  if (!done) return FALSE;
  if (!done->ok || IsLoginCanceled()) {
    TermClient(5);
    return TRUE;
  }
  // Choosing the messenger server and announcing the presence come with the messenger traffic.
  return FALSE;
}

// Acknowledgements and the own user's Offline come with the messenger traffic.
BOOL Tessel::OnMsgrData_SendAck(SmartData::IData*) { return FALSE; }
BOOL Tessel::OnMsgrData_offline(SmartData::IData*) { return FALSE; }

void Tessel::ClientOnline() {
  // Saving the login, the user's settings file, the web pop-up and the domain list come with going
  // online; the main window opens and the pending command runs here already.
  if (LowerAscii(GetAppConfig()->GetString(L"config", L"conference_mode")) != L"true") {
    CMainFrame::OpenFrame(nullptr, 0, 0, nullptr, SW_SHOW);
  }
  CTask_CommandLine::Start();
}

void Tessel::ClientOffline() {
  if (exitCode_ == kExitEnd) {
    DestroyWindow();
    return;
  }
  if (IsPendingCommandEmpty()) {
    if (HWND companion = FindWindowW(kCompanionWindow, kCompanionWindow)) PostMessageW(companion, kCompanionOffline, 0, 0);
  }
  if (HWND left = QueryFrame(kFrameKindClosedOffline, 0, 0, nullptr)) ::DestroyWindow(left);
  const std::wstring domains = GetUserDataFolder(0, L"config") + L"domains.xml";
  GetDomainList()->Load(GetAppConfig()->GetString(L"url", L"domains").c_str(), domains.c_str());
  CLoginFrame::OpenFrame(nullptr, 0, 0, nullptr, SW_SHOW);
}
