// Finding people, the friend manager, the group settings page and the member invitation dialog,
// through their own classes. The gallery has no local database, so the rows come in as the pages
// show what the database hands them.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Gallery.h"
#include "Platform/user/User.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/ui/main/CfgFriendMgr.h"
#include "Tessel/ui/main/CfgGroup.h"
#include "Tessel/ui/main/GroupInviteDlg.h"
#include "Tessel/ui/framework/PeopleList.h"
#include "Tessel/ui/main/SearchView.h"

namespace {

struct Person {
  int id;
  const wchar_t *fullname, *email;
  bool online;
  int status, roles, groupRole;
  double login;
};

const Person kPeople[] = {
    {11, L"Ann Lee", L"ann.lee@school.example", true, 0, 0, 1, 46015.4},
    {12, L"Bob Ray", L"bob.ray@school.example", true, 1, 0, 0, 46012.6},
    {13, L"Chen Jing", L"chen.jing@school.example", false, 0, 0, 0, 45990.3},
    {14, L"Dr. Maria Ortiz", L"m.ortiz@school.example", true, 0, 2, 3, 46016.1},
    {15, L"Tom Hale", L"tom.hale@school.example", false, 0, 0, 0, 0},
    {16, L"Eve Ng", L"eve.ng@school.example", true, 2, 0, 0, 46014.9},
    {17, L"Sam Okafor", L"sam.okafor@school.example", false, 0, 0, 0, 45970.2},
};

template <class T>
void Fill(T& row, const Person& p) {
  row.email = p.email;
  row.fullname = p.fullname;
  row.online = p.online;
  row.status = static_cast<int16_t>(p.status);
  row.roles = p.roles;
  row.login_time = p.login;
}

BOOL CALLBACK FindPage(HWND window, LPARAM found) {
  wchar_t name[32] = {};
  GetClassNameW(window, name, 32);
  if (std::wstring(name) != L"HTML_PAGE") return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

template <class View>
View* ViewOf(HWND frame) {
  HWND page = nullptr;
  EnumChildWindows(frame, &FindPage, reinterpret_cast<LPARAM>(&page));
  return page ? dynamic_cast<View*>(static_cast<ATL::CWindowImplRoot*>(GetPropW(page, L"ATL.CWindowImpl"))) : nullptr;
}

void SelectIds(NVListCtrl& list, const std::vector<int>& ids) {
  const int count = static_cast<int>(SendMessageW(list.m_hWnd, LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; row < count; ++row) {
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    SendMessageW(list.m_hWnd, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    for (int id : ids) {
      if (id == static_cast<int>(item.lParam)) state.state = LVIS_SELECTED | (id == ids.back() ? LVIS_FOCUSED : 0u);
    }
    SendMessageW(list.m_hWnd, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
  }
  SetFocus(list.m_hWnd);
}

HWND Search(bool found) {
  HWND frame = CSearchFrame::OpenFrame(nullptr, 1, 0, nullptr, SW_SHOW);
  Gallery::Settle();
  CSearchView* view = ViewOf<CSearchView>(frame);
  if (!view || !found) return frame;
  Gallery::SetValue(view->GetRootElement(), "CTRL_FRIEND_KEY", kPeople[0].email);
  DB::tFriend row;
  row.friend_id = kPeople[0].id;
  Fill(row, kPeople[0]);
  row.personmsg = L"Revising for Friday's test";
  view->ShowResults({row});
  return frame;
}

HWND FriendManager() {
  HWND frame = CCfgFriendMgrFrame::OpenFrame(nullptr, 1, 0, nullptr, SW_SHOW);
  Gallery::Settle();
  CCfgFriendMgr* page = ViewOf<CCfgFriendMgr>(frame);
  if (!page || !page->List().m_hWnd) return frame;
  page->List().DeleteAllItems();
  for (const Person& p : kPeople) {
    DB::tFriend row;
    Fill(row, p);
    page->List().SetItem(PeopleList::Item(p.id, p.fullname, row));
  }
  page->List().SortItems();
  SelectIds(page->List(), {12, 16});
  return frame;
}

DB::tGroup Group() {
  DB::tGroup group;
  group.group_id = 5;
  group.group_name = L"Physics 11B";
  group.group_descp = L"Homework, lab times and revision notes for the spring term.";
  return group;
}

std::map<int, DB::tGroupMember> Members() {
  std::map<int, DB::tGroupMember> members;
  for (const Person& p : kPeople) {
    DB::tGroupMember member;
    member.group_id = 5;
    member.user_id = p.id;
    member.group_role = p.groupRole;
    Fill(member, p);
    members[p.id] = member;
  }
  return members;
}

HWND GroupSettings(int ownRole, bool members) {
  HWND frame = CCfgGroupFrame::OpenFrame(nullptr, 5, 0, nullptr, SW_SHOW);
  Gallery::Settle();
  CCfgGroup* page = ViewOf<CCfgGroup>(frame);
  if (!page) return frame;
  std::map<int, DB::tGroupMember> all = Members();
  DB::tGroupMember own = all[11];
  own.group_role = ownRole;
  all[11] = own;
  page->Show(Group(), &own, all);
  page->SetBodyAttribute("role", ownRole);
  if (members) SendMessageW(frame, CCfgPage::kMsgSelectPanel, reinterpret_cast<WPARAM>(L"panel-members"), 0);
  if (members && ownRole == 1) SelectIds(page->List(), {13});
  return frame;
}

HWND InviteDialog() {
  static CCfgGroup owner;
  std::map<int, DB::tGroupMember> members = Members();
  for (auto it = members.begin(); it != members.end();) it = it->first > 13 ? members.erase(it) : std::next(it);
  owner.Show(Group(), &members[11], members);
  static std::unique_ptr<CGroup_InviteDlg> dialog;
  dialog = std::make_unique<CGroup_InviteDlg>(owner);
  HWND window = dialog->Create(nullptr);
  if (!window) return nullptr;
  dialog->List().DeleteAllItems();
  for (const Person& p : kPeople) {
    if (owner.IsMember(p.id)) continue;
    DB::tFriend row;
    Fill(row, p);
    dialog->List().SetItem(PeopleList::Item(p.id, p.fullname, row));
  }
  dialog->List().SortItems();
  SelectIds(dialog->List(), {15, 17});
  ShowWindow(window, SW_SHOW);
  return window;
}

const bool search = Gallery::Register({"search", {
    Gallery::Shown("empty", [] { return Search(false); }),
    Gallery::Shown("found", [] { return Search(true); }),
}});

const bool friends = Gallery::Register({"cfgfriendmgr", {
    Gallery::Shown("selection", [] { return FriendManager(); }),
}});

const bool group = Gallery::Register({"cfggroup", {
    Gallery::Shown("administrator", [] { return GroupSettings(1, true); }),
    Gallery::Shown("member", [] { return GroupSettings(2, true); }),
    Gallery::Shown("information", [] { return GroupSettings(1, false); }),
}});

const bool invite = Gallery::Register({"groupinvite", {
    Gallery::Shown("friends", [] { return InviteDialog(); }),
}});

}  // namespace
