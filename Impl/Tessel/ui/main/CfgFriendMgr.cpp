#include "Tessel/ui/main/CfgFriendMgr.h"

#include "Common/LanguageTable.h"
#include "Platform/htmlayout/Dom.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Tessel/core/Tools.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/ui/framework/PeopleList.h"

std::wstring CCfgFriendMgr::GetCaption() const { return GetLanguageTable().GetText(L"CAPTION_FRIENDMGR"); }

LRESULT CCfgFriendMgr::OnCreateControl(LPNMHL_CREATE_CONTROL request) {
  if (htmlayout::dom::element(request->helement).attribute("id") != L"CTRL_FRIENDLIST") return 0;
  request->outControlHwnd = PeopleList::Create(list_, request->inHwndParent);
  return 0;
}

LRESULT CCfgFriendMgr::OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) {
  if (notice->inoutControlHwnd && notice->inoutControlHwnd == list_.m_hWnd) {
    list_.DestroyWindow();
    list_.m_hWnd = nullptr;
    notice->inoutControlHwnd = nullptr;
  }
  return 0;
}

BOOL CCfgFriendMgr::Reload() {
  if (!list_.m_hWnd) return TRUE;
  list_.DeleteAllItems();
  for (const auto& entry : CommonMgr::Instance()->funcDB_GetFriendsMap())
    list_.SetItem(PeopleList::Item(entry.first, entry.second.fullname, entry.second));
  list_.SortItems();
  return TRUE;
}

void CCfgFriendMgr::Refresh(int friendId) {
  if (friendId < 1) {
    Reload();
    return;
  }
  DB::tFriend row;
  row.friend_id = friendId;
  if (!list_.m_hWnd || !CommonMgr::Instance()->funcDB_FindFriend(row, 0)) return;
  list_.SetItem(PeopleList::Item(row.friend_id, row.fullname, row));
}

BOOL CCfgFriendMgr::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                         DWORD mapId) {
  if (CCfgPage::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
  if (mapId != 0) return FALSE;
  if (message == UI::FriendInfoChangedT<UI::UiData>::kType) {
    const auto* changed = reinterpret_cast<const UI::FriendInfoChangedT<UI::UiData>*>(wParam);
    if (changed) Refresh(changed->friend_id);
    result = 0;
    return FALSE;
  }
  if (message != WM_HTMLCOMMAND || wParam != HTMLCMD_BUTTON_CLICK || !lParam) return FALSE;
  const std::wstring id = reinterpret_cast<const HtmlCommandRecord*>(lParam)->id;
  if (id == L"BTN_ADD") OpenChat();
  else if (id == L"BTN_DEL") RemoveSelected();
  else return FALSE;
  result = 0;
  return TRUE;
}

void CCfgFriendMgr::OpenChat() {
  htmlayout::named_values values;
  htmlayout::get_values(GetRootElement(), values);
  auto found = values.find(L"CTRL_INVITEEMAIL");
  const std::wstring email = found == values.end() ? std::wstring() : found->second.get(L"");
  if (!email.empty()) MsgrMgr::Instance()->OpenChatByEmail(email.c_str(), nullptr);
}

// Each removal reloads this list before the next, so the friends are taken from the selection first.
void CCfgFriendMgr::RemoveSelected() {
  const int selected = PeopleList::SelectedCount(list_);
  if (selected == 0) return;
  if (selected > kMostSelected) {
    CTools::ShowMessage(m_hWnd, PeopleList::TooManyText(kMostSelected).c_str());
    return;
  }
  const std::wstring ask = GetLanguageTable().GetText(L"MSGBOX_DELETEFRDS");
  if (CTools::MsgBox(m_hWnd, ask.c_str(), L"", MB_OKCANCEL) != IDOK) return;
  for (int friendId : PeopleList::SelectedIds(list_)) MsgrMgr::Instance()->funcRoot_RemoveFriend(friendId, true);
  Reload();
}
