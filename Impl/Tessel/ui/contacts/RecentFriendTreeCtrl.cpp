#include "Tessel/ui/contacts/RecentFriendTreeCtrl.h"

#include <ctime>

#include "Common/LanguageTable.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/ui/contacts/ContactCard.h"
#include "Tessel/ui/contacts/ContactItems.h"

using htmlayout::dom::element;

namespace {

bool FindRecent(int friendId, DB::tFriend& row) {
  row.friend_id = friendId;
  return LocalDB::Instance().Find(row) && CHTRecentFriendTreeCtrl::IsRecentlyActive(row);
}

}  // namespace

bool CHTRecentFriendTreeCtrl::IsRecentlyActive(const DB::tFriend& row) {
  const int64_t age = static_cast<int64_t>(std::time(nullptr)) - static_cast<int64_t>(row.active_time);
  return age <= CommonMgr::kRecentSeconds;
}

BOOL CHTRecentFriendTreeCtrl::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                                   LRESULT& result, DWORD mapId) {
  if (mapId != 0) return FALSE;
  if (CHTBaseTreeCtrlImpl::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
  if (const HtmlCommandRecord* popup = Command(message, wParam, lParam, HTMLCMD_POPUP_REQUEST)) {
    if (std::wstring(popup->id) != L"t-info") return FALSE;
    DB::tFriend row;
    if (ContactCard::HoveredFriend(FindTree(), row))
      ContactCard::FillFriendCard(element(popup->element), row, ContactCard::RecentPicture(row.friend_id));
    result = 0;
    return TRUE;
  }
  if (const HtmlCommandRecord* item = Command(message, wParam, lParam, HTMLCMD_MENU_ITEM)) {
    return RunMemberCommand(item->id, 0, result) ? TRUE : FALSE;
  }
  // The events below are seen, never consumed: the department tree and the frames need them too.
  if (!wParam) return FALSE;
  if (message == UI::FriendInfoChangedT<UI::UiData>::kType) {
    const int id = reinterpret_cast<const UI::FriendInfoChangedT<UI::UiData>*>(wParam)->friend_id;
    if (id < 1) {
      Rebuild(nullptr);
    } else {
      UpdateFriend(id);
    }
  } else if (message == UI::NotifyMessageT<UI::UiData>::kType) {
    OnActivity(reinterpret_cast<const UI::NotifyMessageT<UI::UiData>*>(wParam)->user_id);
  } else if (message == UI::NewMessageT<UI::UiData>::kType) {
    OnActivity(reinterpret_cast<const UI::NewMessageT<UI::UiData>*>(wParam)->user_id);
  } else {
    return FALSE;
  }
  SetHandled(lParam, 0);
  result = 0;
  return FALSE;
}

void CHTRecentFriendTreeCtrl::OnActivity(int friendId) {
  if (friendId == 0) return;
  CommonMgr::Instance()->funcDB_ActiveFriend(friendId);
  UpdateFriend(friendId);
}

LRESULT CHTRecentFriendTreeCtrl::OnCreatePage() {
  SetRoot(FindTree());
  Rebuild(nullptr);
  return CHTBaseTreeCtrlImpl::OnCreatePage();
}

void CHTRecentFriendTreeCtrl::InsertRow(const element& cata, const DB::tFriend& row) {
  element item;
  InsertContactItem(item, cata, row.friend_id, row.email.c_str(), row.fullname.c_str(), row.nickname.c_str(),
                    row.personmsg.c_str(), row.avatar.c_str(), row.online, row.status, row.roles, 0,
                    row.cataname.c_str(), row.msg_cnt, row.device, false);
}

bool CHTRecentFriendTreeCtrl::Rebuild(const wchar_t*) {
  element root = GetRootElement();
  element body = root.find_first("body");
  if (!body.is_valid()) return false;
  element tree = FindTree();
  if (!tree.is_valid()) return false;
  SetRoot(tree);
  tree.clear();
  element cata;
  InsertCatalogueItem(cata, tree, GetLanguageTable().GetText(L"RECENTFRDTREE_CATA_DEFAULT"));
  const std::map<int, DB::tFriend> recent = CommonMgr::Instance()->funcDB_GetRecentFriends();
  body.set_attribute("cnt", std::to_wstring(recent.size()).c_str());
  for (const auto& entry : recent) InsertRow(cata, entry.second);
  UpdateAll(1);
  ShowEmptyState();
  root.update();
  return true;
}

// "cnt" stays the count of the last rebuild; what the list shows now decides the empty text.
void CHTRecentFriendTreeCtrl::ShowEmptyState() {
  element empty = GetRootElement().find_first("[id='TEXT_EMPTY']");
  if (!empty.is_valid()) return;
  const bool listed = FindTree().find_first("option[member_id]").is_valid();
  empty.set_style_attribute("display", listed ? L"none" : L"block");
  empty.update();
}

void CHTRecentFriendTreeCtrl::UpdateFriend(int friendId) {
  element tree = FindTree();
  if (!tree.is_valid()) return;
  element row = tree.find_first("option[member_id='%d']", friendId);
  DB::tFriend stored;
  const bool recent = FindRecent(friendId, stored);
  if (row.is_valid()) {
    if (recent) {
      UpdateContactItem(row, stored.friend_id, stored.email.c_str(), stored.fullname.c_str(),
                        stored.nickname.c_str(), stored.personmsg.c_str(), stored.avatar.c_str(), stored.online,
                        stored.status, stored.msg_cnt, stored.device);
    } else {
      row.destroy();
    }
  } else if (recent) {
    InsertRow(tree.find_first("options"), stored);
  }
  UpdateAll(1);
  ShowEmptyState();
  tree.update();
}

int CHTRecentFriendTreeCtrl::OnSelectStateChanged(HELEMENT, HELEMENT) { return OpenSelectedRow(); }

int CHTRecentFriendTreeCtrl::OnSelectSelectionChanged(HELEMENT, HELEMENT) {
  ShowSelectedEmail();
  return 0;
}
