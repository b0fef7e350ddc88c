// What the department, friend and recent-contact trees do alike with a member row and their
// menus: chat, file, history and profile of the member, the own row's information, the e-mail of
// the current row, and the name and sort modes with their menus.
#pragma once

#include "Platform/htmlayout/Dom.h"
#include "Platform/kernel/WinTypes.h"

namespace TreeActions {

enum : int { kShowNormal = 5, kHistoryOneToOne = 3, kHistoryGroup = 4 };

// The row's "member_id" as a decimal number, 0 without a row or the attribute.
int MemberId(const htmlayout::dom::element& row);
// Opens or raises the chat window with the member (`scope` the lookup scope of the chat frame's
// query); true when a window was brought forward.
bool SendMessageTo(int memberId, int scope);
// The file dialog owned by `owner`; the chosen file goes to the member.
void SendFileTo(HWND owner, int memberId);
// The history window of the conversation (a friend's, or with kHistoryGroup a group's).
void ShowHistory(int memberId, int messageType = kHistoryOneToOne);
void ShowProfile(int memberId);
// A clicked row: the own information for the own row, else the chat window; true when a chat
// window was brought forward.
bool OpenRow(int memberId);
// "CTRL_FRIEND_SELECT" of the page takes the row's e-mail, when the page has one.
void ShowRowEmail(const htmlayout::dom::element& pageRoot, const htmlayout::dom::element& row);
// The popup's items "<prefix>1".."<prefix>3" checked exactly when the mode equals their number.
void CheckModeItems(const htmlayout::dom::element& popup, const char* prefix, int mode);
// A menu item "MENUITEM_NAME_<n>" or "MENUITEM_SORT_<n>" with n other than 0 sets that mode;
// true when it did.
bool ApplyModeItem(const htmlayout::dom::element& item);

}  // namespace TreeActions
