#include "Tessel/ui/contacts/DepartmentTreeCtrl.h"

#include <algorithm>
#include <cwchar>
#include <vector>

#include "Common/ConfigMgr.h"
#include "Tessel/core/FrameKinds.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tDepartment.h"
#include "Tessel/db/tDepartmentMember.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/ui/contacts/CataNode.h"
#include "Tessel/ui/contacts/ContactCard.h"
#include "Tessel/ui/contacts/ContactItems.h"
#include "Tessel/ui/contacts/ContactModes.h"
#include "Tessel/core/Tools.h"

using htmlayout::dom::element;

namespace {

void SetItemDisplay(const element& popup, const char* id, const wchar_t* display, bool enable) {
  element item = popup.find_first("[id='%s']", id);
  if (!item.is_valid()) return;
  item.set_style_attribute("display", display);
  if (enable) item.set_state(0, STATE_DISABLED, false);
}

}  // namespace

BOOL CHTDepartmentTreeCtrl::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                                 LRESULT& result, DWORD mapId) {
  if (mapId != 0) return FALSE;
  if (CHTBaseTreeCtrlImpl::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
  result = 0;
  if (message == kMsgRebuild) {
    Rebuild(nullptr);
    SetHandled(lParam, 1);
    return TRUE;
  }
  if (message == kMsgPassOn) {
    SetHandled(lParam, 0);
    return FALSE;
  }
  if (message == UI::FriendInfoChangedT<UI::UiData>::kType) {
    if (wParam) OnUiData_FriendInfoChanged(reinterpret_cast<const UI::FriendInfoChangedT<UI::UiData>*>(wParam)->friend_id);
    SetHandled(lParam, 0);
    return FALSE;
  }
  if (const HtmlCommandRecord* popup = Command(message, wParam, lParam, HTMLCMD_POPUP_REQUEST)) {
    const std::wstring id = popup->id;
    if (id != L"m-options" && id != L"m-sort" && id != L"m-name" && id != L"t-info") return FALSE;
    OnPopup(id, element(popup->element));
    return TRUE;
  }
  const HtmlCommandRecord* item = Command(message, wParam, lParam, HTMLCMD_MENU_ITEM);
  if (!item) return FALSE;
  if (std::wstring(item->id) != L"MENUITEM_SENDMESSAGE") return RunMemberCommand(item->id, 0, result) ? TRUE : FALSE;
  // An open chat with the person comes forward; only a new one is filled from the department.
  const element row = GetSelectedMember();
  const int member = TreeActions::MemberId(row);
  if (member == 0) return TRUE;
  const bool open = Tessel::Instance()->QueryFrame(FrameKind::kChat, member, 0, nullptr) != nullptr;
  result = TreeActions::SendMessageTo(member, open ? 0 : row.get_attribute_int("cata_id", 0)) ? 1 : 0;
  return TRUE;
}

LRESULT CHTDepartmentTreeCtrl::OnCreatePage() {
  SetRoot(FindTree());
  return CHTBaseTreeCtrlImpl::OnCreatePage();
}

bool CHTDepartmentTreeCtrl::Rebuild(const wchar_t*) {
  element root = GetRoot();
  if (!root.is_valid()) return true;
  root.clear();
  SetRoot(root);
  const std::vector<DB::tDepartment> top = CommonMgr::Instance()->funcDB_GetDepartments(0);
  // The page's empty-list note reads it.
  GetRootElement().find_first("body").set_attribute("cnt", std::to_wstring(top.size()).c_str());
  for (const DB::tDepartment& department : top) {
    element node;
    if (department.department_id < 1 || !InsertCatalogueItem(node, root, department.department_name)) continue;
    std::set<int> path;
    LoadDepartment(node, department.department_id, path);
  }
  UpdateAll(1);
  root.update();
  return true;
}

bool CHTDepartmentTreeCtrl::LoadDepartment(const element& node, int departmentId, std::set<int>& path) {
  if (!node.is_valid()) return false;
  if (!path.insert(departmentId).second) return true;
  for (const DB::tDepartment& sub : CommonMgr::Instance()->funcDB_GetDepartments(departmentId)) {
    if (sub.department_id < 1 || path.count(sub.department_id)) continue;
    element subNode;
    if (InsertCatalogueItem(subNode, node, sub.department_name)) LoadDepartment(subNode, sub.department_id, path);
  }
  path.erase(departmentId);
  std::vector<DB::tDepartmentMember> members = CommonMgr::Instance()->funcDB_GetDepartmentMembers(departmentId);
  std::sort(members.begin(), members.end(), [](const DB::tDepartmentMember& a, const DB::tDepartmentMember& b) {
    return std::wcscmp(a.username.c_str(), b.username.c_str()) < 0;
  });
  const std::wstring name = node.attribute("cataname");
  element own(node);
  for (const DB::tDepartmentMember& m : members) {
    element row;
    InsertContactItem(row, node, m.user_id, m.email.c_str(), m.fullname.c_str(), m.username.c_str(),
                      m.personmsg.c_str(), m.avatar.c_str(), m.online, m.status, m.roles, departmentId, name.c_str(),
                      0, 0, false);
    // A row found inside a sub-department moves out into this one.
    if (row.is_valid()) own.append(row);
  }
  ht_cata_node cata(node);
  cata.Sort(1);
  int online = 0, total = 0;
  cata.UpdateCaption(&online, &total);
  return true;
}

void CHTDepartmentTreeCtrl::OnUiData_FriendInfoChanged(int friendId) {
  if (friendId == 0) {
    Rebuild(nullptr);
    return;
  }
  DB::tFriend person;
  person.friend_id = friendId;
  // Nobody holds the person: the rows keep what they show rather than go blank.
  if (!CommonMgr::Instance()->funcDB_FindFriend(person, 0)) return;
  for (const element& row : GetRootElement().find_all("option[member_id='%d']", friendId)) {
    UpdateContactItem(row, friendId, person.email.c_str(), person.fullname.c_str(), person.nickname.c_str(),
                      person.personmsg.c_str(), person.avatar.c_str(), person.online, person.status, 0,
                      person.device);
  }
}

int CHTDepartmentTreeCtrl::OnMenuItemClick(HELEMENT source, HELEMENT item) {
  if (TreeActions::ApplyModeItem(element(item))) {
    Rebuild(nullptr);
    return 0;
  }
  return CHTBaseTreeCtrlImpl::OnMenuItemClick(source, item);
}

int CHTDepartmentTreeCtrl::OnSelectStateChanged(HELEMENT, HELEMENT) { return OpenSelectedRow(); }

int CHTDepartmentTreeCtrl::OnSelectSelectionChanged(HELEMENT, HELEMENT) {
  ShowSelectedEmail();
  return 0;
}

void CHTDepartmentTreeCtrl::OnPopup(const std::wstring& id, const element& popup) {
  if (id == L"m-options") {
    SetItemDisplay(popup, "MENUITEM_HEAD", L"none", false);
    SetItemDisplay(popup, "MENUITEM_NAME", L"block", true);
    SetItemDisplay(popup, "MENUITEM_SORT", L"block", true);
    popup.update();
  } else if (id == L"m-sort") {
    TreeActions::CheckModeItems(popup, "MENUITEM_SORT_", ContactModes::GetSortMode());
  } else if (id == L"m-name") {
    TreeActions::CheckModeItems(popup, "MENUITEM_NAME_", ContactModes::GetNameMode());
  } else {
    FillCard(popup);
  }
}

void CHTDepartmentTreeCtrl::FillCard(const element& card) {
  element hovered = FindTree().find_first("option:hover");
  if (!hovered.is_valid()) return;
  DB::tDepartmentMember member;
  member.user_id = hovered.get_attribute_int("member_id", 0);
  member.department_id = hovered.get_attribute_int("cata_id", 0);
  if (!LocalDB::Instance().Find(member)) return;
  std::wstring face = GetAppConfig()->GetString(L"url", L"getface");
  element avatar = card.find_first("[id='CTRL_AVATAR']");
  if (!face.empty() && avatar.is_valid()) {
    // A picture address of the directory: the user's password and token stay out of it.
    CTools::ExpandUrl(face, member.user_id, member.email.c_str(), false);
    avatar.set_attribute("src", face.c_str());
  }
  ContactCard::SetCardText(card, "info_title", member.usertitle);
  ContactCard::SetCardText(card, "info_name", ContactCard::CardName(member.username, member.fullname));
  ContactCard::SetCardText(card, "info_email", member.email);
  ContactCard::SetCardText(card, "info_descp", member.personmsg);
  ContactCard::SetCardText(card, "info_logintime", ContactCard::LoginDay(member.login_time));
  card.update();
}
