#include "Tessel/ui/contacts/FriendTreeCtrl.h"

#include "Common/LanguageTable.h"
#include "Common/TextUtil.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/net/engine/TaskEngine.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/ui/contacts/CataNode.h"
#include "Tessel/ui/contacts/ContactCard.h"
#include "Tessel/ui/contacts/ContactItems.h"
#include "Tessel/ui/contacts/ContactModes.h"
#include "Tessel/ui/contacts/FriendReloadTask.h"

using htmlayout::dom::element;

namespace {

const int kAdministrator = 1;

void SetDisplay(const element& popup, const char* id, const wchar_t* display) {
  element item = popup.find_first("[id='%s']", id);
  if (item.is_valid()) item.set_style_attribute("display", display);
}

void SetEnabled(const element& popup, const char* id, bool enabled) {
  element item = popup.find_first("[id='%s']", id);
  if (!item.is_valid()) return;
  if (enabled) {
    item.set_state(0, STATE_DISABLED, false);
  } else {
    item.set_state(STATE_DISABLED, 0, false);
  }
}

int MoveToNumber(const std::wstring& id) {
  int number = 0;
  return swscanf(id.c_str(), L"MENUITEM_MOVETO_%d", &number) == 1 ? number : 0;
}

}  // namespace

CHTFriendTreeCtrl::CHTFriendTreeCtrl() : hold_(new FriendTreeHold) {}

// Nothing waits here for a reload: a cancelled one lets go of the hold at the engine's next pass,
// a running one when its requests end, however long a hung request takes.
CHTFriendTreeCtrl::~CHTFriendTreeCtrl() {
  CancelOwnedReloads();
  hold_->Release();
}

void CHTFriendTreeCtrl::CancelOwnedReloads() {
  for (LONG id : reloads_) Netlib::TaskEngine::Instance().CancelTask(id);
  reloads_.clear();
}

LONG CHTFriendTreeCtrl::StartOwnedReload(int delaySeconds) {
  auto* task = new TreeReloadFriendsTask(hold_);
  task->since = CTask_ReloadFriends::LastMessageDate();
  const LONG id = task->id;
  reloads_.push_back(id);
  task->Execute(delaySeconds);
  return id;
}

BOOL CHTFriendTreeCtrl::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                             LRESULT& result, DWORD mapId) {
  if (mapId != 0) return FALSE;
  if (CHTBaseTreeCtrlImpl::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
  if (message == UI::ReloadFriendsT<UI::UiData>::kType) {
    Rebuild(nullptr);
    SetHandled(lParam, 1);
    result = 0;
    return TRUE;
  }
  if (message == UI::FriendInfoChangedT<UI::UiData>::kType) {
    // Every tree and window must see friend changes, so this one only looks.
    const auto* event = reinterpret_cast<const UI::FriendInfoChangedT<UI::UiData>*>(wParam);
    if (event) OnUiData_FriendInfoChanged(event->friend_id);
    SetHandled(lParam, 0);
    result = 0;
    return FALSE;
  }
  if (const HtmlCommandRecord* popup = Command(message, wParam, lParam, HTMLCMD_POPUP_REQUEST)) {
    OnPopup(popup->id, element(popup->element));
    result = 0;
    return TRUE;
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

LRESULT CHTFriendTreeCtrl::OnCreatePage() {
  element tree = FindTree();
  SetRoot(tree);
  if (Tessel::Instance()->GetRoles() != kAdministrator) SetElementStyle(L"CTRL_FRIEND_SELECT", L"display", L"none");
  if (tree.is_valid()) Rebuild(nullptr);
  StartOwnedReload(kReloadDelaySeconds);
  return CHTBaseTreeCtrlImpl::OnCreatePage();
}

std::wstring CHTFriendTreeCtrl::FilterText(const wchar_t* filter) {
  if (filter) return filter;
  return GetElementValue(L"TEXT_FILTER");
}

bool CHTFriendTreeCtrl::Passes(const DB::tFriend& row, const std::wstring& filter) {
  if (filter.empty()) return true;
  for (const std::wstring* text : {&row.email, &row.fullname, &row.nickname, &row.personmsg}) {
    if (text->find(filter) != std::wstring::npos) return true;
  }
  return false;
}

void CHTFriendTreeCtrl::ShowRow(const element& tree, const DB::tFriend& row, element& node, element& item) {
  if (InsertCatalogueItem(node, tree, row.cataname)) AddCategoryName(row.cataname);
  InsertContactItem(item, node, row.friend_id, row.email.c_str(), row.fullname.c_str(), row.nickname.c_str(),
                    row.personmsg.c_str(), row.avatar.c_str(), row.online, row.status, row.roles, 0,
                    row.cataname.c_str(), row.msg_cnt, row.device, false);
}

bool CHTFriendTreeCtrl::Rebuild(const wchar_t* filter) {
  element root = GetRootElement();
  element body = root.find_first("body");
  if (!body.is_valid()) return false;
  const std::wstring text = FilterText(filter);
  element tree = FindTree();
  if (!tree.is_valid()) return false;
  SetRoot(tree);
  tree.clear();
  const std::vector<DB::tFriend> friends = CommonMgr::Instance()->funcDB_GetFriendsVector();
  body.set_attribute("cnt", std::to_wstring(friends.size()).c_str());
  for (const DB::tFriend& row : friends) {
    if (!Passes(row, text)) continue;
    element node, item;
    ShowRow(tree, row, node, item);
  }
  for (const std::wstring& name : categories_) {
    element node;
    InsertCatalogueItem(node, tree, name);
  }
  UpdateAll(1);
  root.update();
  return true;
}

void CHTFriendTreeCtrl::AddFriendRow(DB::tFriend row) {
  element body = GetRootElement().find_first("body");
  if (!body.is_valid() || !Passes(row, FilterText(nullptr))) return;
  if (SameTextNoCase(body.attribute("cnt"), L"0")) body.set_attribute("cnt", L"1");
  element tree = FindTree();
  if (!tree.is_valid()) return;
  element node, item;
  ShowRow(tree, row, node, item);
  if (!node.is_valid() || !item.is_valid()) return;
  ht_cata_node cata(node);
  cata.Sort(1);
  int online = 0, total = 0;
  cata.UpdateCaption(&online, &total);
}

void CHTFriendTreeCtrl::OnUiData_FriendInfoChanged(int friendId) {
  if (friendId == 0) {
    Rebuild(nullptr);
    return;
  }
  DB::tFriend row;
  row.friend_id = friendId;
  if (LocalDB::Instance().Find(row)) AddFriendRow(row);
}

int CHTFriendTreeCtrl::AddCategoryName(const std::wstring& name) {
  for (size_t i = 0; i < categories_.size(); ++i) {
    if (SameTextNoCase(categories_[i], name)) return static_cast<int>(i);
  }
  categories_.push_back(name);
  return static_cast<int>(categories_.size());
}

bool CHTFriendTreeCtrl::HasCategory(const std::wstring& name) const {
  for (const std::wstring& known : categories_) {
    if (SameTextNoCase(known, name)) return true;
  }
  return false;
}

int CHTFriendTreeCtrl::OnEditValueChanged(HELEMENT target, BOOL handled) {
  element el(target);
  if (el.attribute("id") != L"TEXT_FILTER") return CHTBaseTreeCtrlImpl::OnEditValueChanged(target, handled);
  const std::wstring value = json::value(el.get_value()).get(L"");
  Rebuild(value.empty() ? nullptr : value.c_str());
  return 0;
}

int CHTFriendTreeCtrl::OnMenuItemClick(HELEMENT source, HELEMENT item) {
  element el(item);
  if (TreeActions::ApplyModeItem(el)) {
    Rebuild(nullptr);
    return 0;
  }
  if (const int number = MoveToNumber(el.attribute("id"))) {
    MoveCurrentTo(number - 1);
    return 0;
  }
  return CHTBaseTreeCtrlImpl::OnMenuItemClick(source, item);
}

int CHTFriendTreeCtrl::OnSelectStateChanged(HELEMENT, HELEMENT) { return OpenSelectedRow(); }

int CHTFriendTreeCtrl::OnSelectSelectionChanged(HELEMENT, HELEMENT) {
  ShowSelectedEmail();
  return 0;
}

// A friend dropped into another category moves there; a category dropped into another one takes
// its friends there. The server's yes redraws the tree.
int CHTFriendTreeCtrl::OnDragItem(HELEMENT dragged, HELEMENT target) {
  const std::wstring to = GetCategoryPath(element(target));
  // The press may be on a row's or a caption's text: what is dragged is the row or the category.
  element row = element(dragged).find_nearest_parent("option[member_id]");
  element node = row.is_valid() ? element() : element(dragged).find_nearest_parent("options");
  if (row.is_valid()) {
    if (row.attribute("cataname") != to) MoveFriend(TreeActions::MemberId(row), to);
  } else if (node.is_valid()) {
    element first = node.find_first("option[member_id]");
    const std::wstring from = first.is_valid() ? first.attribute("cataname") : std::wstring();
    if (first.is_valid() && from != to && !MsgrMgr::Instance()->funcRoot_RenameFriendsCat(from.c_str(), to.c_str())) {
      Refused();
    }
  }
  return CHTBaseTreeCtrlImpl::OnDragItem(dragged, target);
}

void CHTFriendTreeCtrl::MoveCurrentTo(int index) {
  const int member = CurrentMember();
  if (member == 0 || index < 0 || index >= static_cast<int>(categories_.size())) return;
  MoveFriend(member, categories_[static_cast<size_t>(index)]);
}

void CHTFriendTreeCtrl::MoveFriend(int friendId, const std::wstring& category) {
  if (friendId == 0) return;
  if (!MsgrMgr::Instance()->funcRoot_UpdateFriendsCat(category.c_str(), {friendId})) Refused();
}

bool CHTFriendTreeCtrl::RunCommand(const std::wstring& id, LRESULT& result) {
  if (RunMemberCommand(id, 0, result)) return true;
  result = 0;
  if (id == L"MENUITEM_CREATECATA") {
    EditCategory();
  } else if (id == L"MENUITEM_RENAMECATA") {
    RenameCategory();
  } else if (id == L"MENUITEM_DELETECATA") {
    DeleteCategory();
  } else if (id == L"MENUITEM_DELETE") {
    DeleteFriend();
  } else if (id == L"MENUITEM_RENAME") {
    EditRemark();
  } else {
    return id == L"MENUITEM_MOVETOBLACKLIST";  // accepted; what a blacklist should do is still open
  }
  return true;
}

void CHTFriendTreeCtrl::OnPopup(const std::wstring& id, const element& popup) {
  if (id == L"m-options") {
    FillOptions(popup);
  } else if (id == L"m-sort") {
    TreeActions::CheckModeItems(popup, "MENUITEM_SORT_", ContactModes::GetSortMode());
  } else if (id == L"m-name") {
    TreeActions::CheckModeItems(popup, "MENUITEM_NAME_", ContactModes::GetNameMode());
  } else if (id == L"m-moveto") {
    FillMoveTo(popup);
  } else if (id == L"t-info") {
    DB::tFriend row;
    if (ContactCard::HoveredFriend(FindTree(), row))
      ContactCard::FillFriendCard(popup, row, ContactCard::StoredPicture(row.friend_id));
  }
}

void CHTFriendTreeCtrl::FillOptions(const element& popup) {
  SetEnabled(popup, "MENUITEM_HEAD", false);
  for (const char* id : {"MENUITEM_NAME", "MENUITEM_SORT", "MENUITEM_CREATECATA"}) {
    SetDisplay(popup, id, L"block");
    SetEnabled(popup, id, true);
  }
  const bool onCategory = GetSelectedCatalogue().is_valid();
  SetEnabled(popup, "MENUITEM_RENAMECATA", onCategory);
  SetEnabled(popup, "MENUITEM_DELETECATA", onCategory);
  popup.update();
}

void CHTFriendTreeCtrl::FillMoveTo(element popup) {
  popup.clear();
  element current = GetSelectedMember();
  const std::wstring own = current.is_valid() ? current.attribute("cataname") : std::wstring();
  for (size_t i = 0; i < categories_.size(); ++i) {
    if (SameTextNoCase(categories_[i], own)) continue;
    element item = element::create("li");
    popup.append(item);
    item.set_attribute("id", (L"MENUITEM_MOVETO_" + std::to_wstring(i + 1)).c_str());
    item.set_text(categories_[i].empty() ? GetLanguageTable().GetText(L"FRDTREE_CATA_DEFAULT") : categories_[i]);
  }
  popup.update();
}
