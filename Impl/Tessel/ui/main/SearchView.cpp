#include "Tessel/ui/main/SearchView.h"

#include "Common/ConfigMgr.h"
#include "Common/LanguageTable.h"
#include "Common/TextUtil.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Tessel/core/Tools.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/ui/contacts/ContactItems.h"

using htmlayout::dom::element;

namespace {

// The element's "name", compared without regard to case.
bool NamedAs(element button, const wchar_t* name) {
  const std::wstring own = button.attribute("name");
  return own.size() == wcslen(name) && wcsncasecmp(own.c_str(), name, own.size()) == 0;
}

element EnclosingRow(element from) {
  for (element e = from; e; e = e.parent())
    if (e.test("option")) return e;
  return element();
}

}  // namespace

BOOL CSearchView::Init(int id, int, const wchar_t*) {
  id_ = id;
  return TRUE;
}

std::wstring CSearchView::GetCaption() const { return GetLanguageTable().GetText(L"CAPTION_SEARCH"); }

BOOL CSearchView::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                       DWORD mapId) {
  if (CHTMLView<CSearchView>::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
  if (mapId != 0) return FALSE;
  switch (message) {
    case WM_HTMLCOMMAND: {
      const auto* record = reinterpret_cast<const HtmlCommandRecord*>(lParam);
      if (wParam != HTMLCMD_BUTTON_CLICK || !record) return FALSE;
      const std::wstring id = record->id;
      if (id != L"BTN_FRIEND_SEARCH" && id != L"BTN_GROUP_SEARCH") return FALSE;
      Search(id == L"BTN_FRIEND_SEARCH" ? L"CTRL_FRIEND_KEY" : L"CTRL_GROUP_KEY", id == L"BTN_GROUP_SEARCH");
      result = 0;
      return TRUE;
    }
    case UI::PersonInfoChangedT<UI::UiData>::kType:
    case UI::FriendInfoChangedT<UI::UiData>::kType:
    case UI::ClientStateChangedT<UI::UiData>::kType:
      if (lParam) *reinterpret_cast<int*>(lParam) = 0;
      return FALSE;
    case UI::CloseQueryT<UI::UiData>::kType:
      if (lParam) *reinterpret_cast<int*>(lParam) = 1;
      result = 0;
      return TRUE;
  }
  return FALSE;
}

void CSearchView::Search(const wchar_t* keyName, bool groupSearch) {
  htmlayout::named_values values;
  htmlayout::get_values(GetRootElement(), values);
  auto found = values.find(keyName);
  const std::wstring key = found == values.end() ? std::wstring() : found->second.get(L"");
  if (key.empty()) return;
  DB::tFriend row;
  row.email = key;
  const int answer = MsgrMgr::Instance()->FindUser(row);
  std::vector<DB::tFriend> results;
  if (groupSearch ? answer >= 0 : row.friend_id > 0) results.push_back(row);
  ShowResults(results);
}

void CSearchView::ShowResults(const std::vector<DB::tFriend>& found) {
  std::wstring line = GetLanguageTable().GetText(L"MSG_SEARCH_RESULT");
  ReplaceAll(line, L"%NUMBER%", std::to_wstring(found.size()));
  SetElementText(L"CTRL_SEARCH_FRIENDS_RESULT", line.c_str());
  element list = FindById(L"CTRL_FRIENDS");
  if (list) {
    list.set_text(L"");
    for (const DB::tFriend& row : found) AppendRow(list, row);
    list.update(true);
  }
  GetRootElement().update(true);
}

// Every result shows as online: the lookup says nothing reliable of the user's presence.
void CSearchView::AppendRow(element list, const DB::tFriend& row) {
  if (row.friend_id <= 0 || row.email.empty()) return;
  std::wstring avatar = GetAppConfig()->GetString(L"im", L"user_head");
  if (avatar.empty()) avatar = L"user_logo.png";
  CTools::ExpandUrl(avatar, row.friend_id, row.email.c_str());
  element added;
  InsertContactItem(added, list, row.friend_id, row.email.c_str(), row.fullname.c_str(), row.nickname.c_str(),
                    row.personmsg.c_str(), avatar.c_str(), true, row.status, row.roles, 0, nullptr, 0, 0, true);
}

int CSearchView::OnButtonClick(HELEMENT target) {
  element button(target);
  if (NamedAs(button, L"joingroup")) {
    EnclosingRow(button);
    return 0;
  }
  if (NamedAs(button, L"addfrd")) {
    const std::wstring email = EnclosingRow(button).attribute("email");
    if (!email.empty()) MsgrMgr::Instance()->AddFriendByEmail(email.c_str());
  }
  return CHTMLView<CSearchView>::OnButtonClick(target);
}
