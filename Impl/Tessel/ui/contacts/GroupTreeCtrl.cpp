#include "Tessel/ui/contacts/GroupTreeCtrl.h"

#include "Common/LanguageTable.h"
#include "Tessel/db/tGroup.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/ui/contacts/CataNode.h"
#include "Tessel/ui/contacts/ContactItems.h"

using htmlayout::dom::element;

namespace {

void AddGroupRow(element cata, const DB::tGroup& group) {
  element row = element::create("option");
  cata.append(row);
  row.set_attribute("member_id", std::to_wstring(group.group_id).c_str());
  row.set_attribute("groupname", group.group_name.c_str());
  row.set_attribute("tp", L"group");
  element icon = element::create("div");
  row.append(icon);
  icon.set_attribute("class", L"icon group");
  element box = element::create("div");
  row.append(box);
  box.set_attribute("class", L"text-box");
  element name = element::create("div");
  box.append(name);
  name.set_attribute("class", L"user_name");
  name.set_text(group.group_name);
  element sign = element::create("div");
  box.append(sign);
  sign.set_attribute("class", L"user_sign");
  sign.set_text(group.group_descp);
}

}  // namespace

BOOL CHTGroupTreeCtrl::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                            LRESULT& result, DWORD mapId) {
  if (mapId != 0) return FALSE;
  if (CHTBaseTreeCtrlImpl::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
  if (message == UI::ReloadGroupsT<UI::UiData>::kType) {
    Rebuild(nullptr);
    SetHandled(lParam, 1);
    result = 0;
    return TRUE;
  }
  if (message == UI::GroupInfoChangedT<UI::UiData>::kType) {
    Rebuild(nullptr);
    SetHandled(lParam, 0);
    result = 0;
  }
  return FALSE;
}

LRESULT CHTGroupTreeCtrl::OnCreatePage() {
  SetRoot(FindTree());
  Rebuild(nullptr);
  return CHTBaseTreeCtrlImpl::OnCreatePage();
}

bool CHTGroupTreeCtrl::Rebuild(const wchar_t*) {
  element tree = FindTree();
  if (!tree.is_valid()) return false;
  SetRoot(tree);
  tree.clear();
  element cata;
  InsertCatalogueItem(cata, tree, GetLanguageTable().GetText(L"GRPTREE_CATA_DEFAULT"));
  for (const auto& entry : CommonMgr::Instance()->funcDB_GetGroups()) AddGroupRow(cata, entry.second);
  ht_cata_node(cata).SortByGroup();
  int online = 0, total = 0;
  ht_cata_node(cata).UpdateCaption(&online, &total);
  GetRootElement().update();
  return true;
}
