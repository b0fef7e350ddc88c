#include "Tessel/ui/contacts/ContactItems.h"

#include <cwctype>

#include "Common/LanguageTable.h"
#include "Common/TextUtil.h"
#include "Tessel/ui/contacts/CataNode.h"
#include "Tessel/ui/contacts/ContactModes.h"
#include "Tessel/ui/framework/PageData.h"

namespace {

using htmlayout::dom::element;

const wchar_t kDefaultAvatar[] = L"user_logo.png";

std::wstring Text(const wchar_t* key) { return GetLanguageTable().GetText(key); }
std::wstring Or(const wchar_t* text) { return text ? text : L""; }

bool EndsWithNoCase(const std::wstring& text, const wchar_t* tail) {
  const std::wstring t = tail;
  return text.size() > t.size() && SameTextNoCase(text.substr(text.size() - t.size()), t);
}

bool IsPictureName(const std::wstring& name) {
  for (wchar_t c : name) {
    if (!std::iswalnum(c) && c != L'_' && c != L'-' && c != L'.') return false;
  }
  return EndsWithNoCase(name, L".png") || EndsWithNoCase(name, L".jpg") || EndsWithNoCase(name, L".gif") ||
         EndsWithNoCase(name, L".bmp");
}

std::wstring CssQuoted(const std::wstring& address) {
  std::wstring out = L"url('";
  for (wchar_t c : address) {
    if (c == L'\n' || c == L'\r' || c == L'\f') continue;
    if (c == L'\\' || c == L'\'') out += L'\\';
    out += c;
  }
  return out + L"')";
}

// The unread badge: a count below 1 shows nothing and hides the badge, above 99 shows "99+".
void SetUnread(element badge, int unread) {
  if (unread < 1) {
    badge.set_text(L"");
    badge.set_style_attribute("display", L"none");
    return;
  }
  badge.set_text(unread > 99 ? L"99+" : std::to_wstring(unread).c_str());
  badge.set_style_attribute("display", L"block");
}

element AddDiv(element parent, const wchar_t* cls) {
  element div = element::create("div");
  parent.append(div);
  div.set_attribute("class", cls);
  return div;
}

const wchar_t* RoleTitleKey(int roles) {
  switch (roles) {
    case 1: return L"FRDTREE_TITLE_ROLES_ADMIN";
    case 2: return L"FRDTREE_TITLE_ROLES_TEACHER";
    case 3: return L"FRDTREE_TITLE_ROLES_VIP";
  }
  return nullptr;
}

const wchar_t* RoleLetter(int roles) {
  switch (roles) {
    case 1: return L"A";
    case 2: return L"T";
    case 3: return L"V";
  }
  return L"";
}

void SetRowAttributes(element row, int memberId, const wchar_t* email, const wchar_t* fullname,
                      const wchar_t* nickname, bool online, int status, int device) {
  row.set_attribute("member_id", std::to_wstring(memberId).c_str());
  row.set_attribute("online", online ? L"true" : L"false");
  row.set_attribute("email", Or(email).c_str());
  row.set_attribute("fullname", Or(fullname).c_str());
  row.set_attribute("nickname", Or(nickname).c_str());
  row.set_attribute("device", std::to_wstring(device).c_str());
  if (online) row.set_attribute("status", std::to_wstring(status).c_str());
}

void BuildChildren(element row, const wchar_t* email, const wchar_t* fullname, const wchar_t* nickname,
                   const wchar_t* sign, const wchar_t* avatar, int roles, int unread, bool addFriend) {
  AddDiv(row, L"icon").set_style_attribute("background-image", ContactAvatarUrl(Or(avatar)).c_str());
  element box = AddDiv(row, L"text-box");
  AddDiv(box, L"user_name")
      .set_text(ContactShownName(ContactModes::GetNameMode(), Or(nickname), Or(fullname), Or(email)));
  AddDiv(box, L"user_sign").set_text(Or(sign));
  AddDiv(row, L"device");
  if (roles > 0) {
    element role = AddDiv(row, L"role");
    const wchar_t* key = RoleTitleKey(roles);
    role.set_attribute("title", key ? Text(key).c_str() : L"");
    role.set_text(RoleLetter(roles));
  }
  element badge = AddDiv(row, L"number");
  badge.set_attribute("title", (std::to_wstring(unread) + Text(L"FRDTREE_TITLE_UNREAD")).c_str());
  SetUnread(badge, unread);
  if (addFriend) {
    element add = AddDiv(row, L"addfrd");
    add.set_attribute("title", Text(L"FRDTREE_TITLE_ADDFRD").c_str());
    add.set_attribute("name", L"addfrd");
  }
}

}  // namespace

std::wstring ContactShownName(int nameMode, const std::wstring& nickname, const std::wstring& fullname,
                              const std::wstring& email) {
  std::wstring name;
  if (nameMode == 1) {
    name = nickname.empty() ? fullname : nickname;
  } else if (nameMode == 3) {
    name = !nickname.empty() && !fullname.empty() ? nickname + L"(" + fullname + L")" : fullname;
  } else {
    name = fullname.empty() ? nickname : fullname;
  }
  return name.empty() ? email : name;
}

std::wstring ContactAvatarUrl(const std::wstring& avatar) {
  if (IsPictureName(avatar)) return CssQuoted(avatar);
  const std::wstring address = avatar.compare(0, 1, L"/") == 0 ? L"file://" + avatar : avatar;
  if (!htmlayout::AllowedPagePicture(address).empty()) return CssQuoted(address);
  return CssQuoted(kDefaultAvatar);
}

bool InsertContactItem(element& row, element cata, int memberId, const wchar_t* email, const wchar_t* fullname,
                       const wchar_t* nickname, const wchar_t* sign, const wchar_t* avatar, bool online, int status,
                       int roles, int cataId, const wchar_t* cataName, int unread, int device, bool addFriend) {
  row = element();
  if (!cata.is_valid()) return false;
  element found = cata.find_first("option[member_id='%d']", memberId);
  if (found.is_valid()) {
    UpdateContactItem(found, memberId, email, fullname, nickname, sign, avatar, online, status, unread, device);
    row = found;
    return true;
  }
  element item = element::create("option");
  cata.append(item);
  SetRowAttributes(item, memberId, email, fullname, nickname, online, status, device);
  item.set_attribute("roles", std::to_wstring(roles).c_str());
  item.set_attribute("titleid", L"t-info");
  item.set_attribute("tp", L"friend");
  item.set_attribute("cataname", Or(cataName).c_str());
  item.set_attribute("cata_id", std::to_wstring(cataId).c_str());
  BuildChildren(item, email, fullname, nickname, sign, avatar, roles, unread, addFriend);
  row = item;
  return true;
}

void UpdateContactItem(element row, int memberId, const wchar_t* email, const wchar_t* fullname,
                       const wchar_t* nickname, const wchar_t* sign, const wchar_t* avatar, bool online, int status,
                       int unread, int device) {
  if (!row.is_valid()) return;
  SetRowAttributes(row, memberId, email, fullname, nickname, online, status, device);
  row.set_attribute("msgcnt", std::to_wstring(unread < 0 ? 0 : unread).c_str());
  element icon = row.find_first("div[class='icon']");
  if (icon.is_valid()) icon.set_style_attribute("background-image", ContactAvatarUrl(Or(avatar)).c_str());
  element name = row.find_first("div[class='user_name']");
  if (name.is_valid()) {
    name.set_text(ContactShownName(ContactModes::GetNameMode(), Or(nickname), Or(fullname), Or(email)));
  }
  element signText = row.find_first("div[class='user_sign']");
  if (signText.is_valid()) signText.set_text(Or(sign));
  element badge = row.find_first("div[class='number']");
  if (badge.is_valid()) SetUnread(badge, unread);
  row.update();
  element parent = row.parent();
  if (!parent.is_valid()) return;
  ht_cata_node::frd_comparator order;
  parent.sort(order, 1);
}

bool InsertCatalogueItem(element& node, element parent, const std::wstring& path) {
  node = element();
  if (!parent.is_valid()) return false;
  const size_t bar = path.find(L'|', 1);
  const std::wstring first = bar == std::wstring::npos ? path : path.substr(0, bar);
  const std::wstring rest = bar == std::wstring::npos ? std::wstring() : path.substr(bar + 1);
  element found;
  for (unsigned i = 0; i < parent.children_count() && !found.is_valid(); ++i) {
    element child = parent.child(i);
    if (child.test("options[cataname]") && SameTextNoCase(child.attribute("cataname"), first)) found = child;
  }
  if (!found.is_valid()) {
    found = element::create("options");
    parent.append(found);
    found.set_attribute("cataname", first.c_str());
    element caption = element::create("caption");
    found.append(caption);
    caption.set_text(first.empty() ? Text(L"FRDTREE_CATA_DEFAULT") : first);
    found.set_state(STATE_EXPANDED, 0, false);
  }
  if (rest.empty()) {
    node = found;
    return true;
  }
  return InsertCatalogueItem(node, found, rest);
}
