// Requests to share a document that reach the meeting window as URL commands. Anyone can write
// a link and any page can call the script bridge, so the window checks again before it shares:
// a local file only when a page of the system's own asked, a file address only on the meeting's
// file server, either only by the user who may share and only once that user confirmed what
// the request names.
#include "Common/ConfigMgr.h"
#include "Common/LanguageTable.h"
#include "Common/LogHelper.h"
#include "Common/TextUtil.h"
#include "Common/UrlEscape.h"
#include "Tessel/core/SystemHosts.h"
#include "Tessel/core/Tools.h"
#include "Tessel/meeting/MeetCore.h"
#include "Tessel/ui/meeting/MeetShareBaseCtrl.h"
#include "Tessel/ui/meeting/MeetShareContainer.h"
#include "Tessel/ui/meeting/MeetView.h"

namespace {

const wchar_t kMethod[] = L"CMeetView::OnUiData_UrlCommand()";
const int kDocSharePage = 3;

typedef UI::UrlCommandT<UI::UiData> UrlCommand;

// Only the script bridge adds an origin, and the core drops one that arrives any other way.
bool FromSystemPage(const UrlCommand& command) { return IsSystemOrigin(GetCommandParam(command, L"origin")); }

// The host of a server given as "host", "host:port" or an address.
std::wstring HostOf(const std::wstring& server) {
  if (server.find(L"://") != std::wstring::npos) {
    std::wstring host, path, scheme;
    WORD port = 0;
    return SplitUrl(server.c_str(), host, path, port, scheme) ? host : std::wstring();
  }
  return server.substr(0, server.find_first_of(L":/"));
}

bool Confirmed(HWND owner, const wchar_t* key, const std::wstring& shown) {
  const std::wstring text = GetFilledText(key, L"%FILE%", shown);
  return CTools::MsgBox(owner, text.c_str(), nullptr, MB_OKCANCEL) == IDOK;
}

}  // namespace

// The four commands are the window's whatever becomes of them; every other one is the pages'.
LRESULT CMeetView::OnUiData_UrlCommand(UrlCommand& command, int& handled) {
  struct Hook {
    const wchar_t* name;
    const wchar_t* param;
    void (CMeetView::*run)(const wchar_t*);
    bool decoded;         // the parameter is URL-encoded
    bool systemPageOnly;  // taken only when a page of the system's own asked
  };
  static const Hook hooks[] = {
      {L"sharelocal", L"file", &CMeetView::OnShareLocal, true, true},
      {L"sharefile", L"url", &CMeetView::OnShareFile, true, false},
      {L"shareurl", L"url", &CMeetView::OnShareUrl, true, false},
      {L"pagexml", L"xml", &CMeetView::OnSharePageXml, false, false},
  };
  for (const Hook& hook : hooks) {
    if (!SameTextNoCase(command.command, hook.name)) continue;
    const std::wstring raw = GetCommandParam(command, hook.param);
    const std::wstring value = hook.decoded ? UrlDecode(raw) : raw;
    if (value.empty()) return 0;
    if (hook.systemPageOnly && !FromSystemPage(command)) {
      CLogHelper::Log(2, kMethod, L"%ls refused: not asked by a page of the system", hook.name);
      return 0;
    }
    (this->*hook.run)(value.c_str());
    return 0;
  }
  handled = 0;
  return 0;
}

void CMeetView::OnShareLocal(const wchar_t* file) {
  CMeetShareContainer* container = ShareContainerFor(L"sharelocal");
  if (!container || !Confirmed(m_hWnd, L"MSGBOX_SHARE_LOCAL", file)) return;
  container->AddPage(GetMeetClock(), CMeetShareBaseCtrl::kImage, static_cast<ULONG>(MEET::SelfUserId()), file, std::wstring(),
                     std::string());
}

void CMeetView::OnShareFile(const wchar_t* url) {
  if (!OnFileServer(url)) {
    CLogHelper::Log(2, kMethod, L"sharefile refused: %ls is not on the meeting's file server", url);
    return;
  }
  CMeetShareContainer* container = ShareContainerFor(L"sharefile");
  if (!container || !Confirmed(m_hWnd, L"MSGBOX_SHARE_FILE", url)) return;
  container->AddPage(GetMeetClock(), CMeetShareBaseCtrl::kDocument, static_cast<ULONG>(MEET::SelfUserId()), std::wstring(), url,
                     std::string());
}

// Only the user who may share pages with the class shares, on the document share page.
CMeetShareContainer* CMeetView::ShareContainerFor(const wchar_t* command) {
  if (!IsChairman()) {
    CLogHelper::Log(2, kMethod, L"%ls refused: the user may not share", command);
    return nullptr;
  }
  auto* container = dynamic_cast<CMeetShareContainer*>(FindPage(kDocSharePage));
  if (!container) CLogHelper::Log(2, kMethod, L"%ls dropped: no document share page", command);
  return container;
}

// The address names its scheme: one without is not taken for http.
bool CMeetView::OnFileServer(const std::wstring& url) const {
  const std::wstring lower = LowerText(url);
  if (lower.rfind(L"http://", 0) != 0 && lower.rfind(L"https://", 0) != 0) return false;
  std::wstring host, path, scheme;
  WORD port = 0;
  if (!SplitUrl(url.c_str(), host, path, port, scheme)) return false;
  std::wstring server = GetConnectInfo().fileServer;
  if (server.empty()) server = GetAppConfig()->GetString(L"domain", L"file", L"");
  const std::wstring own = HostOf(server);
  return !own.empty() && SameTextNoCase(host, own);
}
