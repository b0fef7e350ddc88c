#include "Tessel/ui/chat/GroupView.h"

#include <algorithm>
#include <vector>

#include "Common/LanguageTable.h"
#include "Common/LogHelper.h"
#include "Common/TextUtil.h"
#include "Platform/htmlayout/Dom.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/user/User.h"
#include "Tessel/core/FrameOpeners.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/managers/MsgrMgr.h"

using htmlayout::dom::element;

namespace {

const int kGroupMessages = 4;
const int kAdministrator = 1;  // bit 0 of a member's group role
const int kLatestMessages = 10;

// The presence a member row shows: the name of its status picture.
const wchar_t* PresenceName(const DB::tGroupMember& member) {
  if (!member.online) return L"offline";
  switch (member.status) {
    case 1: return L"busy";
    case 2: return L"leave";
    default: return L"online";
  }
}

}  // namespace

CGroupView::CGroupView() : chat_(NVChatCtrl::kGroup, this) {}

CGroupView::~CGroupView() {
  if (IsWindow()) DestroyWindow();
}

BOOL CGroupView::Init(int groupId, int, const wchar_t*) {
  group_ = DB::tGroup();
  group_.group_id = groupId;
  return groupId > 0 && Load();
}

bool CGroupView::Load() {
  bool found = false;
  try {
    DB::tGroup row;
    row.group_id = group_.group_id;
    found = LocalDB::Instance().Find(row);
    if (found) group_ = row;
  } catch (const IBPP::Exception& e) {
    CLogHelper::Log(1, L"CGroupView::Load()", L"Error %hs", e.what());
  }
  if (!found) return false;
  members_ = CommonMgr::Instance()->funcDB_GetGroupMembers(group_.group_id);
  return true;
}

std::wstring CGroupView::GetCaption() const {
  return GetFilledText(L"CAPTION_GROUPCHAT", L"%GROUPNAME%", group_.group_name);
}

std::wstring CGroupView::MemberName(const DB::tGroupMember& member) const {
  return member.showname.empty() ? member.fullname : member.showname;
}

bool CGroupView::IsAdministrator() const {
  const auto own = members_.find(Tessel::Instance()->GetUserId());
  return own != members_.end() && (own->second.group_role & kAdministrator) != 0;
}

// Unread messages of the group are marked read and the latest fetched from the server, which hands
// each to this window as it would a live one.
LRESULT CGroupView::OnCreatePage() {
  if (group_.group_msg > 0) {
    CommonMgr::Instance()->funcDB_UpdateMessage(group_.group_id, kGroupMessages);
    MsgrMgr::Instance()->StartGetMessages2(kGroupMessages, 0, group_.group_id, 0, kLatestMessages, m_hWnd);
  }
  ShowGroup();
  ShowMembers();
  DebugPrintf(L"OnCreatePage %p\n", static_cast<void*>(m_hWnd));
  return 0;
}

LRESULT CGroupView::OnCreateControl(LPNMHL_CREATE_CONTROL request) {
  // The group is the only addressee: what is stored goes under the group.
  if (element(request->helement).attribute("id") == L"CTRL_CHAT")
    chat_.CreateInWidget(request, kControlId, group_.group_id, group_.group_id, group_.group_name);
  return 0;
}

LRESULT CGroupView::OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) {
  if (!notice->inoutControlHwnd || notice->inoutControlHwnd != chat_.m_hWnd) return 0;
  notice->inoutControlHwnd = nullptr;
  chat_.DestroyWindow();
  return 0;
}

LRESULT CGroupView::OnDocumentComplete() {
  ClearNoDragElements();
  for (const char* id : {"BTN_MINIMIZE", "BTN_MAXIMIZE", "BTN_CLOSE", "BTN_CLOSE2", "CMD_GROUPSET", "CMD_GROUPINVITE",
                         "CTRL_MEMBERS", "CTRL_CHAT", "BTN_SEND"})
    AddNoDragElement(id);
  return 0;
}

BOOL CGroupView::PreTranslateMessage(MSG* msg) {
  HWND focus = ::GetFocus();
  if (!focus || !chat_.m_hWnd || (focus != chat_.m_hWnd && !::IsChild(chat_.m_hWnd, focus))) return FALSE;
  return chat_.PreTranslateMessage(msg);
}

void CGroupView::ShowGroup() {
  element root = GetRootElement();
  if (!root) return;
  if (element name = root.find_first("[id='TEXT_GROUPNAME']")) name.set_text(group_.group_name);
  if (element notice = root.find_first("[id='TEXT_NOTICE']")) notice.set_text(group_.group_descp);
  SetBodyAttribute("admin", IsAdministrator() ? L"true" : L"false");
  root.update(true);
  const std::wstring caption = GetCaption();
  if (HWND frame = ::GetParent(m_hWnd))
    ::SendMessageW(frame, htmlayout::WM_FRAME_CAPTION, reinterpret_cast<WPARAM>(caption.c_str()), 0);
}

// Online members first, each part by name; every row names its member, its presence and whether
// it is an administrator or the user.
void CGroupView::ShowMembers() {
  element root = GetRootElement();
  element list = root ? root.find_first("[id='CTRL_MEMBERS']") : element();
  if (!list) return;
  std::vector<const DB::tGroupMember*> shown;
  int online = 0;
  for (const auto& entry : members_) {
    shown.push_back(&entry.second);
    online += entry.second.online ? 1 : 0;
  }
  std::sort(shown.begin(), shown.end(), [this](const DB::tGroupMember* a, const DB::tGroupMember* b) {
    if (a->online != b->online) return a->online;
    return Utf16Less()(MemberName(*a), MemberName(*b));
  });
  list.clear();
  const int own = Tessel::Instance()->GetUserId();
  for (const DB::tGroupMember* member : shown) {
    element row = element::create("option");
    list.append(row);
    row.set_attribute("member_id", std::to_wstring(member->user_id).c_str());
    row.set_attribute("presence", PresenceName(*member));
    if ((member->group_role & kAdministrator) != 0) row.set_attribute("admin", L"true");
    if (member->user_id == own) row.set_attribute("self", L"true");
    row.set_attribute("title", member->email.c_str());
    element status = element::create("span");
    row.append(status);
    status.set_attribute("class", L"status");
    row.append(element::create("span", MemberName(*member).c_str()));
  }
  std::wstring title = GetLanguageTable().GetText(L"TITLE_GROUPMEMBERLIST");
  ReplaceAll(title, L"%ALL%", std::to_wstring(members_.size()));
  ReplaceAll(title, L"%ONLINE%", std::to_wstring(online));
  if (element legend = root.find_first("[id='TEXT_MEMBERS']")) legend.set_text(title);
  root.update(true);
}

// A member's row opens a conversation with that member, as the contact lists do.
int CGroupView::OnDblClick(HELEMENT target, int x, int y) {
  element row = element(target).find_nearest_parent("option[member_id]");
  if (!row) row = element(target);
  const int member = row.get_attribute_int("member_id", 0);
  if (member <= 0 || member == Tessel::Instance()->GetUserId() || !members_.count(member))
    return CHTMLView<CGroupView>::OnDblClick(target, x, y);
  if (HWND chat = MsgrMgr::Instance()->OpenChatById(member, nullptr)) ::PostMessageW(chat, Tessel::kFrameBringToFront, 1, 0);
  return 1;
}

void CGroupView::OnGroupChanged() {
  if (!Load() || !members_.count(Tessel::Instance()->GetUserId())) {
    Tessel::Instance()->CloseFrame(::GetParent(m_hWnd));
    return;
  }
  chat_.SetMemberValue(group_.group_id, group_.group_name);
  ShowGroup();
  ShowMembers();
}

bool CGroupView::OnCommand(const std::wstring& id, int kind) {
  if (kind == HTMLCMD_BUTTON_CLICK) {
    if (id == L"BTN_SEND") {
      ::SendMessageW(chat_.m_hWnd, NVChatCtrl::kMsgSend, 0, 0);
    } else if (id == L"BTN_CLOSE2") {
      Tessel::Instance()->CloseFrame(::GetParent(m_hWnd));
    } else {
      return false;
    }
    return true;
  }
  if (kind != HTMLCMD_COMMAND) return false;
  // Adding members is a part of the group's settings: their page opens on its members.
  const wchar_t* panel = id == L"CMD_GROUPINVITE" ? L"panel-members" : id == L"CMD_GROUPSET" ? L"" : nullptr;
  if (!panel) return false;
  HWND settings = FrameOpeners::Open(FrameType::kGroupSettings, nullptr, group_.group_id, 0, panel, SW_SHOW);
  if (settings) ::PostMessageW(settings, Tessel::kFrameBringToFront, 1, 0);
  return true;
}
