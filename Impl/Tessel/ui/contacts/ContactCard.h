// The hover card of a friend row ("t-info"): avatar, names, sign and last login.
#pragma once

#include <string>

#include "Platform/htmlayout/Dom.h"

namespace DB {
class tFriend;
}

namespace ContactCard {

// "nick(full)" when the nickname is set, else the full name.
std::wstring CardName(const std::wstring& nickname, const std::wstring& fullname);
// "%Y-%m-%d" of an OLE date; empty for 0 or less.
std::wstring LoginDay(double loginTime);
// The pictures of the card, as quoted CSS addresses. The recent contacts show the friend's file
// "<id>.jpg" in the own user's "Users" folder when it is not empty, else "user_default.png"; the
// friend list the stored picture of the friend, else "user_logo.png".
std::wstring RecentPicture(int friendId);
std::wstring StoredPicture(int friendId);
// The stored friend of the row under the mouse in that tree; false when there is none.
bool HoveredFriend(const htmlayout::dom::element& tree, DB::tFriend& row);
// Fills the card's "CTRL_AVATAR" with `picture`, "info_name", "info_email" (emptied),
// "info_descp" and "info_logintime" (emptied for a friend who never logged in); missing children
// are skipped.
void FillFriendCard(const htmlayout::dom::element& card, const DB::tFriend& row, const std::wstring& picture);
// Sets the text of the card's child of that id, when there is one.
void SetCardText(const htmlayout::dom::element& card, const char* id, const std::wstring& text);

}  // namespace ContactCard
