// The rows and catalogue nodes every contact list draws: an "option" row per member (attribute
// "member_id") inside "options" catalogue nodes (attribute "cataname", first child a "caption").
// Names, e-mails and signs go into rows as text, never as markup.
#pragma once

#include <string>

#include "Platform/htmlayout/Dom.h"

// The name a row shows in that name mode: 1 the nickname, else the full name; 3 "nick(full)" when
// both are set, else the full name; any other mode the full name, else the nickname. When that is
// empty, the e-mail. Inserted and updated rows use this one rule.
std::wstring ContactShownName(int nameMode, const std::wstring& nickname, const std::wstring& fullname,
                              const std::wstring& email);

// The picture of an avatar text as a quoted CSS address: a file inside the user data folder
// ("file://" address or path) or a picture name of the client's own; anything else, and an empty
// text, gives the default picture "user_logo.png".
std::wstring ContactAvatarUrl(const std::wstring& avatar);

// The catalogue's row for the member (anywhere in its subtree), refreshed, or a new row appended
// at the end of the catalogue; `row` holds it. False when there is no catalogue.
bool InsertContactItem(htmlayout::dom::element& row, htmlayout::dom::element cata, int memberId,
                       const wchar_t* email, const wchar_t* fullname, const wchar_t* nickname, const wchar_t* sign,
                       const wchar_t* avatar, bool online, int status, int roles, int cataId, const wchar_t* cataName,
                       int unread, int device, bool addFriend);

// Rewrites an existing row in place and re-sorts its parent from the second child on. An offline
// update keeps the row's last "status".
void UpdateContactItem(htmlayout::dom::element row, int memberId, const wchar_t* email, const wchar_t* fullname,
                       const wchar_t* nickname, const wchar_t* sign, const wchar_t* avatar, bool online, int status,
                       int unread, int device);

// Finds or creates the catalogue the path names under the parent: names joined by "|" (a "|" at
// the first position belongs to the name) are nested catalogues, compared without regard to
// case, every missing level created expanded. False without a parent.
bool InsertCatalogueItem(htmlayout::dom::element& node, htmlayout::dom::element parent, const std::wstring& path);
