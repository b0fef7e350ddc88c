#include "Tessel/core/Tools.h"

#include "Common/ConfigMgr.h"
#include "Common/DomainList.h"
#include "Common/LanguageTable.h"
#include "Common/Paths.h"
#include "Common/TextUtil.h"
#include "Common/UrlEscape.h"
#include "Platform/kernel/Clock.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/user/Dialogs.h"
#include "Tessel/core/SystemHosts.h"
#include "Tessel/core/Tessel.h"

namespace {

std::wstring TickParameter(const wchar_t* separator) {
  return separator + std::wstring(L"tid=") + std::to_wstring(static_cast<int>(GetTickCount()));
}

}  // namespace

int CTools::MsgBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT flags) {
  std::wstring title = caption ? caption : L"";
  if (title.empty()) title = GetLanguageTable().GetText(L"MSGBOX_DEFAULTCAPTION");
  return MessageBoxW(owner, text ? text : L"", title.c_str(), flags | MB_SYSTEMMODAL);
}

void CTools::ShowMessage(HWND owner, const wchar_t* text, const wchar_t* caption) {
  MsgBox(owner, text, caption, MB_OK);
}

void CTools::ClearPrinterFolders() {
  DeleteFolderContents(GetTempFolder(L"vaneprint").c_str(), nullptr, 0);
  DeleteFolderContents(GetTempFolder().c_str(), L"wqpd", 0);
}

void CTools::ExpandUrl(std::wstring& url, int userId, const wchar_t* email, bool secrets) {
  const std::wstring domain = GetDomainList()->GetDefault();
  if (!domain.empty()) ReplaceAll(url, L"%domain%", domain);
  const size_t queryAt = url.find(L'?');
  if (queryAt == std::wstring::npos || queryAt == 0) {
    url += TickParameter(L"?");
    return;
  }
  // Placeholders match in any case because the whole query is lowered first.
  std::wstring query = LowerText(url.substr(queryAt));
  url.erase(queryAt);
  const Tessel* core = Tessel::Instance();
  const std::wstring mail = email && *email ? email : core->GetEmail();
  std::wstring spid = GetAppConfig()->GetString(L"config", L"spid");
  if (spid.empty()) spid = L"0";
  ReplaceAll(query, L"%uid%", std::to_wstring(userId != 0 ? userId : core->GetUserId()));
  ReplaceAll(query, L"%email%", UrlEncode(mail));
  // The user's secrets go only into the client's own addresses of the system's own pages, and only
  // over https: never into an address a message or a page of someone else made up, and never
  // where anyone on the way could read them.
  const bool system = secrets && IsSecureSystemUrl(url);
  ReplaceAll(query, L"%pwd%", system ? core->GetPassword() : std::wstring());
  ReplaceAll(query, L"%token%", system ? core->GetToken() : std::wstring());
  ReplaceAll(query, L"%languageid%", GetLanguageCode(0));
  ReplaceAll(query, L"%ipaddr%", Platform::Utf8ToWide(core->GetOuterAddress().ToString()));
  ReplaceAll(query, L"%spid%", spid);
  url += query + TickParameter(L"&");
}

std::wstring GetCommandParam(const UI::UrlCommandT<UI::UiData>& command, const wchar_t* name) {
  const std::wstring wanted = LowerText(name ? name : L"");
  for (const auto& param : command.params) {
    if (LowerText(param.name) == wanted) return param.value;
  }
  return std::wstring();
}
