#include "Tessel/ui/contacts/GroupTreeCtrl.h"

#include "Common/LanguageTable.h"
#include "Platform/user/User.h"
#include "Tessel/core/FrameKinds.h"
#include "Tessel/core/FrameOpeners.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/Tools.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tGroup.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/net/msgr/MsgrMessages.h"
#include "Tessel/ui/contacts/CataNode.h"
#include "Tessel/ui/contacts/ContactItems.h"

using htmlayout::dom::element;

namespace {

const int kGroupOrder = 2;
const int kNoticeSeconds = 3;

element Child(element parent, const char* tag, const wchar_t* cls) {
  element child = element::create(tag);
  parent.append(child);
  child.set_attribute("class", cls);
  return child;
}

bool Shown(const DB::tGroup& group, const std::wstring& filter) {
  return filter.empty() || group.group_name.find(filter) != std::wstring::npos ||
         group.group_descp.find(filter) != std::wstring::npos;
}

}  // namespace

bool InsertGroupItem(element& row, element cata, int groupId, const std::wstring& name,
                     const std::wstring& description) {
  if (!cata.is_valid()) return false;
  row = cata.find_first("option[member_id='%d']", groupId);
  if (row.is_valid()) return true;
  row = element::create("option");
  cata.append(row);
  row.set_attribute("member_id", std::to_wstring(groupId).c_str());
  row.set_attribute("groupname", name.c_str());
  row.set_attribute("tp", L"group");
  Child(row, "div", L"icon");
  element box = Child(row, "div", L"text-box");
  Child(box, "div", L"user_name").set_text(name);
  Child(box, "div", L"user_sign").set_text(description);
  return true;
}

BOOL CHTGroupTreeCtrl::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                            LRESULT& result, DWORD mapId) {
  if (mapId != 0) return FALSE;
  if (CHTBaseTreeCtrlImpl::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
  if (message == UI::JoinGroupT<UI::UiData>::kType || message == UI::QuitGroupT<UI::UiData>::kType ||
      message == UI::ReloadGroupsT<UI::UiData>::kType) {
    Rebuild(nullptr);
    SetHandled(lParam, 1);
    result = 0;
    return TRUE;
  }
  if (message == UI::GroupInfoChangedT<UI::UiData>::kType) {
    Rebuild(nullptr);
    SetHandled(lParam, 0);
    result = 0;
    return FALSE;
  }
  if (const HtmlCommandRecord* item = Command(message, wParam, lParam, HTMLCMD_MENU_ITEM)) {
    return RunCommand(item->id, result) ? TRUE : FALSE;
  }
  const HtmlCommandRecord* button = Command(message, wParam, lParam, HTMLCMD_BUTTON_CLICK);
  if (button && std::wstring(button->id) == L"BTN_CLEAR") {
    SetElementValue(L"TEXT_FILTER", L"");
    Rebuild(nullptr);
    result = 0;
    return TRUE;
  }
  return FALSE;
}

bool CHTGroupTreeCtrl::RunCommand(const std::wstring& id, LRESULT& result) {
  result = 0;
  if (id == L"MENUITEM_MESSAGE") {
    result = OpenChat() ? 1 : 0;
  } else if (id == L"MENUITEM_HISTORY") {
    TreeActions::ShowHistory(CurrentMember(), TreeActions::kHistoryGroup);
  } else if (id == L"MENUITEM_INFO") {
    ShowSettings();
  } else if (id == L"MENUITEM_QUIT") {
    QuitGroup();
  } else {
    return false;
  }
  return true;
}

LRESULT CHTGroupTreeCtrl::OnCreatePage() {
  element tree = FindTree();
  if (tree.is_valid()) {
    SetRoot(tree);
    Rebuild(nullptr);
    StartReload(kReloadDelaySeconds);
  }
  return CHTBaseTreeCtrlImpl::OnCreatePage();
}

// The engine counts whole ticks starting with the one in progress, so one tick more keeps the
// start at or after the delay.
LONG CHTGroupTreeCtrl::StartReload(int delaySeconds) {
  return MsgrMgr::Instance()->StartReloadGroups(delaySeconds > 0 ? delaySeconds + 1 : 0);
}

bool CHTGroupTreeCtrl::Rebuild(const wchar_t* filter) {
  element root = GetRootElement();
  element body = root.find_first("body");
  if (!body.is_valid()) return false;
  const std::wstring text = filter ? filter : GetElementValue(L"TEXT_FILTER");
  element tree = FindTree();
  if (!tree.is_valid()) return false;
  tree.clear();
  SetRoot(tree);
  element cata;
  InsertCatalogueItem(cata, tree, GetLanguageTable().GetText(L"GROUPTREE_CATA_DEFAULT"));
  const auto groups = CommonMgr::Instance()->funcDB_GetGroups();
  body.set_attribute("cnt", std::to_wstring(groups.size()).c_str());
  for (const auto& entry : groups) {
    const DB::tGroup& group = entry.second;
    if (!Shown(group, text)) continue;
    element row;
    InsertGroupItem(row, cata, group.group_id, group.group_name, group.group_descp);
  }
  UpdateAll(kGroupOrder);
  root.update();
  return true;
}

int CHTGroupTreeCtrl::OnEditValueChanged(HELEMENT target, BOOL handled) {
  element el(target);
  if (el.attribute("id") != L"TEXT_FILTER") return CHTBaseTreeCtrlImpl::OnEditValueChanged(target, handled);
  const std::wstring value = json::value(el.get_value()).get(L"");
  Rebuild(value.empty() ? nullptr : value.c_str());
  return 0;
}

int CHTGroupTreeCtrl::OnSelectStateChanged(HELEMENT, HELEMENT) { return OpenChat() ? 1 : 0; }

bool CHTGroupTreeCtrl::OpenChat() {
  const int group = CurrentMember();
  if (group == 0) return false;
  HWND chat = FrameOpeners::Open(FrameType::kGroup, nullptr, group, 0, nullptr, TreeActions::kShowNormal);
  if (!::IsWindow(chat)) return false;
  PostMessageW(chat, Tessel::kFrameBringToFront, 1, 0);
  return true;
}

void CHTGroupTreeCtrl::ShowSettings() {
  const int group = CurrentMember();
  if (group == 0) return;
  FrameOpeners::Open(FrameType::kGroupSettings, nullptr, group, 0, nullptr, TreeActions::kShowNormal);
}

void CHTGroupTreeCtrl::QuitGroup() {
  element row = GetSelectedMember();
  if (!row.is_valid()) return;
  element cata = row.find_nearest_parent("options");
  if (!cata.is_valid()) return;
  DB::tGroup group;
  group.group_id = TreeActions::MemberId(row);
  if (!LocalDB::Instance().Find(group)) return;
  const std::wstring question = GetFilledText(L"MSGBOX_QUITGROUP", L"%GROUPNAME%", group.group_name);
  if (CTools::MsgBox(m_hWnd, question.c_str(), nullptr, MB_OKCANCEL) != IDOK) return;
  if (!MsgrMgr::Instance()->funcRoot_QuitGroup(group.group_id)) {
    MsgrMgr::Instance()->ShowNotify(GetLanguageTable().GetText(L"ERROR_SERVER_REFUSED"), kNoticeSeconds);
    return;
  }
  Tessel* core = Tessel::Instance();
  MSGR::RemoveGroupMemberT<MSGR::MsgrData> removed;
  removed.group = group.group_id;
  removed.user = core->GetUserId();
  core->SendToServer(group.group_id, &removed);
  if (HWND chat = core->QueryFrame(FrameKind::kGroup, group.group_id, 0, nullptr)) core->CloseFrame(chat);
  row.destroy();
  ht_cata_node(cata).SortByGroup();
}
