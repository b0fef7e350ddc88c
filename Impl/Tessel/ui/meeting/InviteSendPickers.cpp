// The invitation window's three pickers: friend categories, groups and the department tree. Each
// is refilled from the local database with its first entry chosen, and its box shown.
#include "Common/LanguageTable.h"
#include "Tessel/db/tDepartment.h"
#include "Tessel/db/tGroup.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/ui/meeting/InviteSendView.h"
#include "Tessel/ui/meeting/PageElements.h"

using htmlayout::dom::element;
using PageElements::Append;

namespace {

// The select's list emptied; empty when the page lacks the select or its list.
element EmptiedList(const element& root, const char* selectId, element& select) {
  select = root.is_valid() ? root.find_first("select[id='%s']", selectId) : element();
  element list = select.is_valid() ? select.find_first("popup[type='select']") : element();
  if (list.is_valid()) list.clear();
  return list;
}

// The first entry becomes the chosen one, and the picker's box is shown.
void ChooseFirst(element& select, element& entry, const std::wstring& name, const element& root, const char* boxId) {
  entry.set_attribute("selected", L"");
  element caption = select.find_first("caption");
  if (caption.is_valid()) caption.set_text(name.c_str());
  select.set_value(json::value(name));
  element box = root.find_first("[id='%s']", boxId);
  if (box.is_valid()) box.set_style_attribute("display", L"block");
}

}  // namespace

void CMeetView_InviteSend::FillCategories() {
  element root = GetRootElement(), select;
  element list = EmptiedList(root, "CTRL_CATAINDEX", select);
  if (!list.is_valid()) return;
  const std::vector<std::wstring> categories = CommonMgr::Instance()->funcDB_GetCatas();
  for (size_t i = 0; i < categories.size(); ++i) {
    const std::wstring& name = categories[i];
    element option = Append(list, "option", {{"name", name}, {"value", name}, {"tid", std::to_wstring(i)}}, name);
    if (i == 0) ChooseFirst(select, option, name, root, "CATA_INDEX");
  }
  select.update(true);
}

void CMeetView_InviteSend::FillGroups() {
  element root = GetRootElement(), select;
  element list = EmptiedList(root, "CTRL_GROUPINDEX", select);
  if (!list.is_valid()) return;
  bool first = true;
  for (const auto& entry : CommonMgr::Instance()->funcDB_GetGroups()) {
    const std::wstring& name = entry.second.group_name;
    element option =
        Append(list, "option", {{"name", name}, {"value", name}, {"tid", std::to_wstring(entry.second.group_id)}}, name);
    if (first) ChooseFirst(select, option, name, root, "GROUP_INDEX");
    first = false;
  }
  select.update(true);
}

void CMeetView_InviteSend::FillDepartments() {
  element root = GetRootElement(), select;
  element list = EmptiedList(root, "CTRL_DEPARTINDEX", select);
  if (!list.is_valid()) return;
  bool first = true;
  AppendDepartments(list, 0, first);
  select.update(true);
}

// A department with sub-departments is a group of options headed by its name.
void CMeetView_InviteSend::AppendDepartments(element& parent, int parentId, bool& first) {
  for (const DB::tDepartment& department : CommonMgr::Instance()->funcDB_GetDepartments(parentId)) {
    const std::wstring& name = department.department_name;
    const std::wstring tid = std::to_wstring(department.department_id);
    const bool branch = !CommonMgr::Instance()->funcDB_GetDepartments(department.department_id).empty();
    element entry = branch ? Append(parent, "options", {{"name", name}, {"tid", tid}, {"expanded", L""}})
                           : Append(parent, "option", {{"name", name}, {"tid", tid}}, name);
    if (branch) Append(entry, "caption", {}, name);
    if (first) {
      element root = GetRootElement();
      element select = root.find_first("select[id='CTRL_DEPARTINDEX']");
      ChooseFirst(select, entry, name, root, "DEPART_INDEX");
      first = false;
    }
    if (branch) AppendDepartments(entry, department.department_id, first);
  }
}

// The chosen entry is found by comparing names, so a name holding quotes or brackets finds its own.
int CMeetView_InviteSend::OnSelectSelectionChanged(HELEMENT source, HELEMENT target) {
  element select(target);
  const std::wstring id = select.is_valid() ? select.attribute("id") : std::wstring();
  const std::wstring value = select.is_valid() ? select.get_value().to_string() : std::wstring();
  const element chosen = select.is_valid() ? PageElements::DescendantWith(select, "name", value) : element();
  const int tid = chosen.is_valid() ? chosen.get_attribute_int("tid", 0) : 0;
  if (id == L"CTRL_GROUPINDEX") {
    LoadGroupMembers(tid);
  } else if (id == L"CTRL_CATAINDEX") {
    LoadFriends(value);
  } else if (id == L"CTRL_DEPARTINDEX") {
    LoadDepartmentMembers(tid);
  }
  return CMeetSideView::OnSelectSelectionChanged(source, target);
}
