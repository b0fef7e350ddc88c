#include "Tessel/ui/main/CfgGroup.h"

#include "Common/LanguageTable.h"
#include "Common/PageValues.h"
#include "Common/TextUtil.h"
#include "Platform/htmlayout/Dom.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/Tools.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/net/msgr/MsgrMessages.h"
#include "Tessel/ui/main/GroupInviteDlg.h"
#include "Tessel/ui/framework/PeopleList.h"

using htmlayout::dom::element;

namespace {

std::wstring Text(const wchar_t* key) { return GetLanguageTable().GetText(key); }

std::wstring ValueOf(const htmlayout::named_values& values, const wchar_t* name) {
  auto found = values.find(name);
  return found == values.end() ? std::wstring() : found->second.get(L"");
}

int IntOf(const htmlayout::named_values& values, const wchar_t* name) {
  auto found = values.find(name);
  if (found == values.end()) return 0;
  if (found->second.is_int()) return found->second.get(0);
  return TextToInt(found->second.get(L""));
}

bool Stored(DB::ITable& row) {
  try {
    return LocalDB::Instance().Started() && LocalDB::Instance().Find(row);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

std::wstring CCfgGroup::GetCaption() const { return Text(L"CAPTION_GROUPINF"); }

LRESULT CCfgGroup::OnCreateControl(LPNMHL_CREATE_CONTROL request) {
  if (element(request->helement).attribute("id") != L"CTRL_GROUPMEMBERLIST") return 0;
  request->outControlHwnd = PeopleList::Create(list_, request->inHwndParent);
  return 0;
}

LRESULT CCfgGroup::OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) {
  if (notice->inoutControlHwnd && notice->inoutControlHwnd == list_.m_hWnd) {
    list_.DestroyWindow();
    list_.m_hWnd = nullptr;
    notice->inoutControlHwnd = nullptr;
  }
  return 0;
}

LRESULT CCfgGroup::OnDocumentComplete() {
  CCfgPage::OnDocumentComplete();
  SetBodyAttribute("role", hasOwn_ ? own_.group_role : 0);
  GetRootElement().update(true);
  return 0;
}

BOOL CCfgGroup::Reload() {
  DB::tGroup group;
  group.group_id = GroupId();
  if (!Stored(group)) return FALSE;
  DB::tGroupMember own;
  own.group_id = GroupId();
  own.user_id = Tessel::Instance()->GetUserId();
  const bool hasOwn = Stored(own);
  Show(group, hasOwn ? &own : nullptr, CommonMgr::Instance()->funcDB_GetGroupMembers(GroupId()));
  return TRUE;
}

void CCfgGroup::Show(const DB::tGroup& group, const DB::tGroupMember* own,
                     const std::map<int, DB::tGroupMember>& members) {
  group_ = group;
  hasOwn_ = own != nullptr;
  own_ = own ? *own : DB::tGroupMember();
  if (hasOwn_) ApplyRole();
  htmlayout::named_values values;
  values[L"CTRL_GROUPID"] = json::value(group_.group_id);
  values[L"CTRL_GROUPNAME"] = json::value(group_.group_name);
  values[L"CTRL_GROUPDESCP"] = json::value(group_.group_descp);
  values[L"CTRL_GROUPMSG"] = json::value(own_.settings);
  htmlayout::set_values(GetRootElement(), values);
  members_ = members;
  FillList();
  GetRootElement().update(true);
}

void CCfgGroup::ApplyRole() {
  const bool admin = IsAdmin();
  for (const char* id : {"BTN_CANCELADMIN", "BTN_SETADMIN", "BTN_ADD", "BTN_ADD2", "BTN_DEL"}) {
    if (element e = GetRootElement().find_first("[id='%s']", id)) e.set_state(admin ? 0u : UINT{STATE_DISABLED}, admin ? UINT{STATE_DISABLED} : 0u);
  }
  for (const char* id : {"CTRL_GROUPNAME", "CTRL_GROUPDESCP"}) {
    if (element e = GetRootElement().find_first("[id='%s']", id)) e.set_state(admin ? 0u : UINT{STATE_READONLY}, admin ? UINT{STATE_READONLY} : 0u);
  }
  for (const char* id : {"PANEL_ADDMEMBER", "PANEL_MEMBERLIST"}) {
    if (element e = GetRootElement().find_first("[id='%s']", id)) e.set_style_attribute("display", admin ? L"block" : L"none");
  }
}

void CCfgGroup::FillList() {
  int online = 0;
  if (list_.m_hWnd) list_.DeleteAllItems();
  for (const auto& entry : members_) {
    const NVListItem item = PeopleList::Item(entry.first, entry.second.showname, entry.second);
    if (item.image == 0 || item.image == 18) ++online;
    if (list_.m_hWnd) list_.SetItem(item);
  }
  if (list_.m_hWnd) list_.SortItems();
  std::wstring line = Text(L"TITLE_GROUPMEMBERLIST");
  ReplaceAll(line, L"%ALL%", std::to_wstring(members_.size()));
  ReplaceAll(line, L"%ONLINE%", std::to_wstring(online));
  SetElementText(L"TEXT_GROUPMEMBERSINFO", line.c_str());
}

void CCfgGroup::RefreshMembers() {
  members_ = CommonMgr::Instance()->funcDB_GetGroupMembers(GroupId());
  FillList();
}

BOOL CCfgGroup::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                     DWORD mapId) {
  if (CCfgPage::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
  if (mapId != 0) return FALSE;
  if (message == UI::GroupInfoChangedT<UI::UiData>::kType) {
    const auto* changed = reinterpret_cast<const UI::GroupInfoChangedT<UI::UiData>*>(wParam);
    if (changed && changed->group_id == GroupId()) Reload();
    if (lParam) *reinterpret_cast<int*>(lParam) = 0;
    result = 0;
    return FALSE;
  }
  if (message != WM_HTMLCOMMAND || wParam != HTMLCMD_BUTTON_CLICK || !lParam) return FALSE;
  const std::wstring id = reinterpret_cast<const HtmlCommandRecord*>(lParam)->id;
  if (id == L"BTN_ADD") AddFriends();
  else if (id == L"BTN_ADD2") AddByEmail();
  else if (id == L"BTN_DEL") RemoveSelected();
  else if (id == L"BTN_SETADMIN") ChangeAdmin(true);
  else if (id == L"BTN_CANCELADMIN") ChangeAdmin(false);
  else return FALSE;
  result = 0;
  return TRUE;
}

// The values are read before the first request: its group-change event reloads them from the
// database.
void CCfgGroup::Update() {
  htmlayout::named_values values;
  htmlayout::get_values(GetRootElement(), values);
  const std::wstring name = ValueOf(values, L"CTRL_GROUPNAME");
  const std::wstring description = ValueOf(values, L"CTRL_GROUPDESCP");
  const int settings = IntOf(values, L"CTRL_GROUPMSG");
  const DB::tGroup stored = group_;
  const DB::tGroupMember own = own_;
  const bool hasOwn = hasOwn_;
  if (IsAdmin() && (name != stored.group_name || description != stored.group_descp) &&
      MsgrMgr::Instance()->funcRoot_ModifyGroup(GroupId(), name.c_str(), description.c_str())) {
    MSGR::GroupInfoChangeT<MSGR::MsgrData> change;
    change.group = GroupId();
    change.group_name = name;
    change.group_descp = description;
    change.group_flags = stored.group_flags;
    Tessel::Instance()->SendToServer(GroupId(), &change);
  }
  if (hasOwn && settings != own.settings) {
    MsgrMgr::Instance()->funcRoot_ModifyGroupMember(GroupId(), own.user_id, own.showname.c_str(), own.group_role,
                                                    settings);
  }
}

void CCfgGroup::AddFriends() {
  if (!IsAdmin()) return;
  CGroup_InviteDlg dialog(*this);
  if (dialog.DoModal(GetActiveWindow()) != IDOK || dialog.Chosen().empty()) return;
  int requests = 0, failed = 0;
  for (int friendId : dialog.Chosen()) {
    if (IsMember(friendId)) continue;
    ++requests;
    if (!MsgrMgr::Instance()->funcRoot_AddGroupMember(GroupId(), friendId)) ++failed;
  }
  Report(requests, failed);
}

void CCfgGroup::AddByEmail() {
  if (!IsAdmin()) return;
  htmlayout::named_values values;
  htmlayout::get_values(GetRootElement(), values);
  const std::wstring email = ValueOf(values, L"CTRL_EMAIL");
  if (email.empty()) return;
  for (const auto& entry : members_)
    if (entry.second.email == email) return;
  if (MsgrMgr::Instance()->funcRoot_AddGroupMember(GroupId(), email.c_str())) Report(1, 0);
}

// The group's members hear of a removal only once the directory server made it.
void CCfgGroup::RemoveSelected() {
  if (!IsAdmin() || PeopleList::SelectedCount(list_) == 0) return;
  std::wstring ask = Text(L"MSGBOX_REMOVEGROUPMEMBERS");
  ReplaceAll(ask, L"%GROUPNAME%", group_.group_name);
  if (CTools::MsgBox(m_hWnd, ask.c_str(), L"", MB_OKCANCEL) != IDOK) return;
  const int self = Tessel::Instance()->GetUserId();
  int requests = 0, failed = 0;
  for (int userId : PeopleList::SelectedIds(list_)) {
    if (userId == self) {
      CTools::ShowMessage(m_hWnd, Text(L"ERROR_GROUP_NOTDELSELF").c_str());
      continue;
    }
    ++requests;
    if (!MsgrMgr::Instance()->funcRoot_RemoveGroupMember(GroupId(), userId)) {
      ++failed;
      continue;
    }
    MSGR::RemoveGroupMemberT<MSGR::MsgrData> removed;
    removed.group = GroupId();
    removed.user = userId;
    Tessel::Instance()->SendToServer(GroupId(), &removed);
  }
  Report(requests, failed);
}

void CCfgGroup::ChangeAdmin(bool make) {
  if (!IsAdmin() || PeopleList::SelectedCount(list_) == 0) return;
  const int self = Tessel::Instance()->GetUserId();
  int requests = 0, failed = 0;
  for (int userId : PeopleList::SelectedIds(list_)) {
    auto found = members_.find(userId);
    if (userId == self || found == members_.end()) continue;
    const DB::tGroupMember member = found->second;
    int role = member.group_role;
    if (make && role == 0) role = 1;
    if (!make) role &= ~1;
    ++requests;
    if (!MsgrMgr::Instance()->funcRoot_ModifyGroupMember(GroupId(), userId, member.showname.c_str(), role,
                                                         member.settings))
      ++failed;
  }
  Report(requests, failed);
}

void CCfgGroup::Report(int requests, int failed) {
  RefreshMembers();
  CTools::ShowMessage(m_hWnd, PeopleList::OutcomeText(requests, failed).c_str());
}
