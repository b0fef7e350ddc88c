#include "Tessel/ui/contacts/ContactCard.h"

#include "Common/OleDate.h"
#include "Common/Paths.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/ui/contacts/ContactItems.h"

namespace ContactCard {

using htmlayout::dom::element;

std::wstring CardName(const std::wstring& nickname, const std::wstring& fullname) {
  return nickname.empty() ? fullname : nickname + L"(" + fullname + L")";
}

std::wstring LoginDay(double loginTime) { return loginTime > 0 ? OleDateDay(loginTime) : std::wstring(); }

std::wstring RecentPicture(int friendId) {
  const std::wstring folder = GetUserDataFolder(Tessel::Instance()->GetUserId(), L"Users");
  const std::wstring path = folder + std::to_wstring(friendId) + L".jpg";
  if (folder.empty() || GetFileLength(path.c_str()) == 0) return ContactAvatarUrl(L"user_default.png");
  return ContactAvatarUrl(path);
}

std::wstring StoredPicture(int friendId) {
  const std::wstring path = CommonMgr::Instance()->funcDB_GetPhotoFile(friendId);
  return ContactAvatarUrl(path.empty() ? L"user_logo.png" : path);
}

bool HoveredFriend(const element& tree, DB::tFriend& row) {
  element hovered = tree.find_first("option:hover");
  if (!hovered.is_valid()) return false;
  row.friend_id = hovered.get_attribute_int("member_id", 0);
  return row.friend_id != 0 && LocalDB::Instance().Find(row);
}

void SetCardText(const element& card, const char* id, const std::wstring& text) {
  element child = card.find_first("[id='%s']", id);
  if (child.is_valid()) child.set_text(text);
}

void FillFriendCard(const element& card, const DB::tFriend& row, const std::wstring& picture) {
  element avatar = card.find_first("[id='CTRL_AVATAR']");
  if (avatar.is_valid()) avatar.set_style_attribute("background-image", picture.c_str());
  SetCardText(card, "info_name", CardName(row.nickname, row.fullname));
  SetCardText(card, "info_email", std::wstring());
  SetCardText(card, "info_descp", row.personmsg);
  SetCardText(card, "info_logintime", LoginDay(row.login_time));
  card.update();
}

}  // namespace ContactCard
