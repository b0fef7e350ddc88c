#include "Tessel/ui/meeting/InviteSendView.h"

#include "Common/LanguageTable.h"
#include "Common/LogHelper.h"
#include "Common/TextUtil.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/Tools.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/db/tDepartmentMember.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/db/tGroupMember.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/ui/framework/PeopleList.h"

using htmlayout::dom::element;

namespace {

const char* const kListIds[] = {"CTRL_FRIENDLIST", "CTRL_FRIENDLIST2", "CTRL_FRIENDLIST3"};
const wchar_t* const kInviteButtons[] = {L"BTN_INVITE", L"BTN_INVITE2", L"BTN_INVITE3"};

// Computers and the web client take a class; phones (2 and above) do not.
constexpr int kClassDevice = 1;

// A friend's name as the user filed it: the real name, else the remark name, else the full name.
std::wstring FriendName(const DB::tFriend& row) {
  if (!row.realname.empty()) return row.realname;
  return row.nickname.empty() ? row.fullname : row.nickname;
}

// A friend without a category is filed under the default one.
bool OfCategory(const DB::tFriend& row, const std::wstring& category, bool anyCase) {
  if (row.cataname.empty()) return category == GetLanguageTable().GetText(L"FRDTREE_CATA_DEFAULT");
  return anyCase ? SameTextNoCase(row.cataname, category) : row.cataname == category;
}

}  // namespace

std::wstring CMeetView_InviteSend::GetCaption() const { return GetLanguageTable().GetText(L"CAPTION_MEETINVITE"); }

LRESULT CMeetView_InviteSend::OnCreateControl(LPNMHL_CREATE_CONTROL request) {
  const std::wstring id = htmlayout::dom::element(request->helement).attribute("id");
  for (int list = 0; list < kLists; ++list) {
    if (id != Platform::Utf8ToWide(kListIds[list])) continue;
    request->outControlHwnd = PeopleList::Create(lists_[list], request->inHwndParent, kListControl);
  }
  return 0;
}

LRESULT CMeetView_InviteSend::OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) {
  for (NVListCtrl& list : lists_) {
    if (!notice->inoutControlHwnd || notice->inoutControlHwnd != list.m_hWnd) continue;
    list.DestroyWindow();
    list.m_hWnd = nullptr;
    notice->inoutControlHwnd = nullptr;
  }
  return 0;
}

LRESULT CMeetView_InviteSend::OnDocumentComplete() {
  FillCategories();
  FillGroups();
  FillDepartments();
  LoadFriends(GetLanguageTable().GetText(L"FRDTREE_CATA_DEFAULT"));
  return 0;
}

BOOL CMeetView_InviteSend::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                                LRESULT& result, DWORD mapId) {
  if (CHTMLViewBase::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
  if (mapId != 0) return FALSE;
  if (message == WM_HTMLCOMMAND) {
    const auto* command = reinterpret_cast<const HtmlCommandRecord*>(lParam);
    if (!command || wParam != HTMLCMD_BUTTON_CLICK || !OnCommand(command->id)) return FALSE;
    result = 0;
    return TRUE;
  }
  int* answer = reinterpret_cast<int*>(lParam);
  if (message == UI::CloseQueryT<UI::UiData>::kType) {
    if (answer) *answer = 1;
    result = 0;
    return TRUE;
  }
  if (message != UI::FriendInfoChangedT<UI::UiData>::kType || !wParam) return FALSE;
  // Other windows still take the change.
  const auto* changed = dynamic_cast<const UI::FriendInfoChangedT<UI::UiData>*>(
      reinterpret_cast<SmartData::IData*>(wParam));
  if (changed) OnUiData_FriendInfoChanged(changed->friend_id);
  if (answer) *answer = 0;
  result = 0;
  return TRUE;
}

bool CMeetView_InviteSend::OnCommand(const std::wstring& id) {
  for (int list = 0; list < kLists; ++list) {
    if (id != kInviteButtons[list]) continue;
    InviteSelected(static_cast<List>(list));
    return true;
  }
  if (id != L"BTN_CLOSE") return false;
  CloseFrame();
  return true;
}

// Sorted when sortable; the panel says so when nobody is listed.
void CMeetView_InviteSend::Shown(List which) {
  NVListCtrl& list = lists_[which];
  if (list.GetFlags() & NVListCtrl::kSortOnHeaderClick) list.SortItems();
  element widget = GetRootElement().find_first("widget[id='%s']", kListIds[which]);
  element panel = widget.is_valid() ? widget.parent() : element();
  if (!panel.is_valid()) return;
  if (SendMessageW(list.m_hWnd, LVM_GETITEMCOUNT, 0, 0) == 0) {
    panel.set_attribute("empty", L"");
  } else {
    panel.remove_attribute("empty");
  }
  panel.update();
}

bool CMeetView_InviteSend::Invitable(int userId, const DB::UserProfile& person, int device) const {
  if (!person.online || person.device < 0 || person.device > device) return false;
  MEET::CMeetClient* client = Client();
  return client && !client->Members().Find(userId);
}

void CMeetView_InviteSend::LoadFriends(const std::wstring& category) {
  category_ = category;
  NVListCtrl& list = lists_[kFriends];
  if (!list.m_hWnd) return;
  CLogHelper::Log(8, L"CInviteMgrDlg::OnInitDialog()", L"begin reload listview");
  list.DeleteAllItems();
  for (const auto& entry : CommonMgr::Instance()->funcDB_GetFriendsMap()) {
    const DB::tFriend& row = entry.second;
    if (OfCategory(row, category, false) && Invitable(entry.first, row, kClassDevice))
      list.SetItem(PeopleList::Item(entry.first, FriendName(row), row));
  }
  Shown(kFriends);
}

void CMeetView_InviteSend::LoadGroupMembers(int groupId) {
  groupId_ = groupId;
  NVListCtrl& list = lists_[kGroup];
  if (!list.m_hWnd) return;
  list.DeleteAllItems();
  for (const auto& entry : CommonMgr::Instance()->funcDB_GetGroupMembers(groupId)) {
    if (Invitable(entry.second.user_id, entry.second, kClassDevice))
      list.SetItem(PeopleList::Item(entry.second.user_id, std::wstring(), entry.second));
  }
  Shown(kGroup);
}

void CMeetView_InviteSend::LoadDepartmentMembers(int departmentId) {
  departmentId_ = departmentId;
  NVListCtrl& list = lists_[kDepartment];
  if (!list.m_hWnd) return;
  list.DeleteAllItems();
  for (const DB::tDepartmentMember& member : CommonMgr::Instance()->funcDB_GetDepartmentMembers(departmentId)) {
    if (Invitable(member.user_id, member, kClassDevice))
      list.SetItem(PeopleList::Item(member.user_id, std::wstring(), member));
  }
  Shown(kDepartment);
}

// Only a contact now on a computer joins the lists here; one on the web client waits for the
// next load. Those who went offline keep their rows until then.
void CMeetView_InviteSend::OnUiData_FriendInfoChanged(int userId) {
  auto add = [this](List list, NVListItem item) {
    lists_[list].SetItem(std::move(item));
    Shown(list);
  };
  const auto computer = [this](int id, const DB::UserProfile& person) {
    return person.device == kClassDevice && Invitable(id, person, kClassDevice);
  };
  DB::tFriend row;
  row.friend_id = userId;
  if (lists_[kFriends].m_hWnd && userId > 0 && CommonMgr::Instance()->funcDB_FindFriend(row, 0) &&
      OfCategory(row, category_, true) && computer(userId, row))
    add(kFriends, PeopleList::Item(userId, FriendName(row), row));
  if (lists_[kGroup].m_hWnd && groupId_ != 0) {
    const auto members = CommonMgr::Instance()->funcDB_GetGroupMembers(groupId_);
    const auto member = members.find(userId);
    if (member != members.end() && computer(userId, member->second))
      add(kGroup, PeopleList::Item(userId, std::wstring(), member->second));
  }
  if (!lists_[kDepartment].m_hWnd || departmentId_ == 0 || userId == 0) return;
  for (const DB::tDepartmentMember& member : CommonMgr::Instance()->funcDB_GetDepartmentMembers(departmentId_)) {
    if (computer(member.user_id, member)) add(kDepartment, PeopleList::Item(member.user_id, std::wstring(), member));
  }
}

void CMeetView_InviteSend::InviteSelected(List which) {
  const NVListCtrl& list = lists_[which];
  const int selected = PeopleList::SelectedCount(list);
  if (selected == 0) return;
  if (selected > kMostInvited) {
    CTools::ShowMessage(m_hWnd, PeopleList::TooManyText(kMostInvited).c_str());
    return;
  }
  int count = 0;
  for (int userId : PeopleList::SelectedIds(list)) {
    SendInviteReq(userId);
    ++count;
  }
  if (count == 0) return;
  const std::wstring text = GetLanguageTable().GetText(L"MSG_MEET_INVITESENT") + L"(" + std::to_wstring(count) + L")";
  MsgrMgr::Instance()->ShowNotify(text, 3);
}

void CMeetView_InviteSend::SendInviteReq(int userId) {
  Tessel* core = Tessel::Instance();
  const MEET::CMeetClient* client = Client();
  if (core->GetClientState() != Tessel::kOnline || !client) return;
  const MeetConnectInfo& meeting = client->GetConnectInfo();
  InviteRecord record;
  record.sender = core->GetUserId();
  record.type = 0;
  record.id = static_cast<int32_t>(meeting.meetId);
  record.svrid = static_cast<int32_t>(meeting.serverId);
  record.meeting_text = meeting.meetName;
  if (core->SendToServer(userId, &record) == 0) return;
  CLogHelper::Log(8, L"CMeetView_InviteSend::SendInviteReq()", L"dstid=%d, type=%d id=%d svrid=%d", userId, 0,
                  record.id, record.svrid);
}
