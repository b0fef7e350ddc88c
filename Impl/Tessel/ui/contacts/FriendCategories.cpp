// The friend tree's category and remark operations: the dialogs, the name checks and the server
// operations of the messenger manager behind them.
#include <cwctype>
#include <utility>

#include "Common/LanguageTable.h"
#include "Common/TextUtil.h"
#include "Tessel/core/Tools.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/managers/MsgrMgrDialog.h"
#include "Tessel/ui/contacts/ContactItems.h"
#include "Tessel/ui/contacts/FriendTreeCtrl.h"
#include "Tessel/ui/framework/HTMLDialog.h"

using htmlayout::dom::element;

namespace {

const int kNoticeSeconds = 3;
const wchar_t kCategoryPage[] = L"dlgcata.htm";
const wchar_t kRemarkPage[] = L"dlgcomment.htm";

std::wstring Trimmed(const std::wstring& text) {
  size_t first = 0, last = text.size();
  while (first < last && std::iswspace(static_cast<wint_t>(text[first]))) ++first;
  while (last > first && std::iswspace(static_cast<wint_t>(text[last - 1]))) --last;
  return text.substr(first, last - first);
}

void Tell(const wchar_t* key) { MsgrMgr::Instance()->ShowNotify(GetLanguageTable().GetText(key), kNoticeSeconds); }

std::wstring JoinPath(const std::wstring& parent, const std::wstring& name) {
  return parent.empty() ? name : parent + L"|" + name;
}

bool Confirmed(HWND owner, const wchar_t* key, const wchar_t* placeholder, const std::wstring& value) {
  const std::wstring question = GetFilledText(key, placeholder, value);
  return CTools::MsgBox(owner, question.c_str(), nullptr, MB_OKCANCEL) == IDOK;
}

}  // namespace

std::wstring CHTFriendTreeCtrl::GetCategoryPath(const element& el) {
  std::wstring path;
  for (element node = el.is_valid() && el.test("options") ? el : el.find_nearest_parent("options"); node.is_valid();
       node = node.parent().find_nearest_parent("options")) {
    path = path.empty() ? node.attribute("cataname") : node.attribute("cataname") + L"|" + path;
  }
  return path;
}

bool CHTFriendTreeCtrl::AskCategoryName(const std::wstring& preset, bool renaming, std::wstring& name) {
  htmlayout::named_values values;
  if (renaming) values[L"cataname"] = json::value(preset);
  htmlayout::CHTMLDialog dialog(m_hWnd);
  if (dialog.DoModal(kCategoryPage, values) != 1) return false;
  name = Trimmed(MsgrDialog::Text(values, L"cataname"));
  if (name.empty()) {
    Tell(L"ERROR_EMPTYCATANAME");
    return false;
  }
  for (const wchar_t* reserved : {L"FRDTREE_CATA_DEFAULT", L"FRDTREE_CATA_STRANGER", L"FRDTREE_CATA_BLACKLIST"}) {
    if (name == Trimmed(GetLanguageTable().GetText(reserved))) {
      Tell(L"ERROR_FORBIDDENCATANAME");
      return false;
    }
  }
  if (renaming ? TreeHasCategory(name) : HasCategory(name)) {
    Tell(L"ERROR_CATAEXIST");
    return false;
  }
  return true;
}

// Compared here rather than through a selector, so whatever the user typed stays a plain name.
bool CHTFriendTreeCtrl::TreeHasCategory(const std::wstring& name) {
  for (const element& node : FindTree().find_all("options")) {
    if (node.attribute("cataname") == name) return true;
  }
  return false;
}

void CHTFriendTreeCtrl::EditCategory() {
  std::wstring name;
  if (!AskCategoryName(std::wstring(), false, name)) return;
  element node;
  if (InsertCatalogueItem(node, FindTree(), name)) AddCategoryName(name);
  UpdateAll(1);
  GetRootElement().update();
}

void CHTFriendTreeCtrl::RenameCategory() {
  element node = GetSelectedCatalogue();
  if (!node.is_valid()) return;
  std::wstring name;
  if (!AskCategoryName(node.attribute("cataname"), true, name)) return;
  const std::wstring from = GetCategoryPath(node);
  MoveCategories(node, from, JoinPath(GetCategoryPath(node.parent()), name));
}

void CHTFriendTreeCtrl::DeleteCategory() {
  element node = GetSelectedCatalogue();
  if (!node.is_valid()) return;
  if (!Confirmed(m_hWnd, L"MSGBOX_DELETECATA", L"%CATANAME%", node.attribute("cataname"))) return;
  if (MoveCategories(node, GetCategoryPath(node), GetCategoryPath(node.parent()))) UpdateAll(1);
}

// Each yes of the server redraws the tree inside the call, and a redraw remembers the categories
// of friends not moved yet; so the remembered names follow once all have moved, and the tree once
// more.
bool CHTFriendTreeCtrl::MoveCategories(const element& node, const std::wstring& from, const std::wstring& to) {
  std::vector<std::pair<std::wstring, std::wstring>> moves{{from, to}};
  for (const element& inner : node.find_all("options")) {
    const std::wstring path = GetCategoryPath(inner);
    if (path.size() > from.size()) moves.emplace_back(path, JoinPath(to, path.substr(from.size() + 1)));
  }
  size_t moved = 0;
  while (moved < moves.size() &&
         MsgrMgr::Instance()->funcRoot_RenameFriendsCat(moves[moved].first.c_str(), moves[moved].second.c_str())) {
    ++moved;
  }
  for (size_t i = 0; i < moved; ++i) RenameRemembered(moves[i].first, moves[i].second);
  if (moved < moves.size()) {
    Refused();
    return false;
  }
  Rebuild(nullptr);
  return true;
}

void CHTFriendTreeCtrl::RenameRemembered(const std::wstring& from, const std::wstring& to) {
  const bool known = !SameTextNoCase(from, to) && HasCategory(to);
  for (auto it = categories_.begin(); it != categories_.end(); ++it) {
    if (!SameTextNoCase(*it, from)) continue;
    if (known) {
      categories_.erase(it);
    } else {
      *it = to;
    }
    return;
  }
}

void CHTFriendTreeCtrl::Refused() {
  Rebuild(nullptr);
  Tell(L"ERROR_SERVER_REFUSED");
}

void CHTFriendTreeCtrl::DeleteFriend() {
  element row = GetSelectedMember();
  if (!row.is_valid()) return;
  if (!Confirmed(m_hWnd, L"MSGBOX_DELETEFRD", L"%USERNAME%", row.attribute("fullname"))) return;
  MsgrMgr::Instance()->funcRoot_RemoveFriend(TreeActions::MemberId(row), true);
}

// The remark is taken as typed: an empty one clears it.
void CHTFriendTreeCtrl::EditRemark() {
  element row = GetSelectedMember();
  if (!row.is_valid()) return;
  htmlayout::named_values values{{L"email", json::value(row.attribute("email"))}};
  const std::wstring remark = row.attribute("nickname");
  if (!remark.empty()) values[L"nickname"] = json::value(remark);
  htmlayout::CHTMLDialog dialog(m_hWnd);
  if (dialog.DoModal(kRemarkPage, values) != 1) return;
  const std::wstring typed = MsgrDialog::Text(values, L"nickname");
  MsgrMgr::Instance()->funcRoot_UpdateFriend(TreeActions::MemberId(row), typed.c_str(), nullptr);
}
