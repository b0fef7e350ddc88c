// Users named by account or number: looked up in the contacts and at the directory server, and the
// windows and requests that URL commands and windows start for them.
#include <exception>

#include "Common/LanguageTable.h"
#include "Tessel/core/FrameOpeners.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/net/root/RootMessagesUser.h"

namespace {

const int kNoticeSeconds = 3;

// Only while a user's database is open; a database that fails counts as no stored friend.
bool FindStoredFriend(DB::tFriend& row) {
  if (!LocalDB::Instance().Started()) return false;
  try {
    return LocalDB::Instance().Find(row);
  } catch (const std::exception&) {
    return false;
  }
}

// The profile fields both directory records carry.
template <class Record>
void CopyProfile(const Record& user, DB::tFriend& row) {
  row.friend_id = user.user_id;
  row.email_addr = user.email_addr;
  row.mobile = user.mobile;
  row.inner_id = user.inner_id;
  row.fullname = user.fullname;
  row.realname = user.realname;
  row.personmsg = user.personmsg;
  row.moreinfo = user.moreinfo;
  row.flags = user.flags;
  row.online = user.online != 0;
  row.status = user.status;
  row.regist_time = user.regist_time;
  row.login_time = user.login_time;
  row.msgrsvr_id = user.msgrsvr_id;
  row.entry_addr = user.entry_addr;
}

int FetchById(DB::tFriend& row) {
  ROOT::GetUser3T<ROOT::RootData> user;
  user.user_id = row.friend_id;
  if (!Tessel::Instance()->RootExecute(user) || user.user_id < 1) return -2;
  CopyProfile(user, row);
  row.email = user.email;
  row.roles = user.roles;
  return user.user_id;
}

int FetchByEmail(DB::tFriend& row) {
  ROOT::FindUser3T<ROOT::RootData> user;
  user.email = row.email;
  if (!Tessel::Instance()->RootExecute(user) || user.user_id < 1) return -2;
  CopyProfile(user, row);
  return user.user_id;
}

// An account the directory server does not know may still name a user whose id the row carries.
int FetchUser(DB::tFriend& row) {
  if (!row.email.empty()) {
    const int found = FetchByEmail(row);
    if (found > 0 || row.friend_id <= 0) return found;
  }
  return row.friend_id > 0 ? FetchById(row) : -2;
}

}  // namespace

int MsgrMgr::FetchDirectoryUser(DB::tFriend& row) { return FetchUser(row); }

int MsgrMgr::FindUser(DB::tFriend& row) {
  if (row.friend_id == 0 && row.email.empty()) return -1;
  if (FindStoredFriend(row)) return 0;
  const int found = FetchDirectoryUser(row);
  // The presence the messenger server brought this login is newer than the directory's memory.
  const HeardPresence* heard = found > 0 ? HeardPresenceOf(found) : nullptr;
  if (heard) ApplyPresence(row, *heard);
  return found;
}

HWND MsgrMgr::OpenChatByEmail(const wchar_t* email, HWND owner) {
  DB::tFriend row;
  row.email = email ? email : L"";
  return OpenChat(row, owner);
}

HWND MsgrMgr::OpenChatById(int userId, HWND owner) {
  DB::tFriend row;
  row.friend_id = userId;
  return OpenChat(row, owner);
}

// A user only the directory server knows is stored as a stranger, so the chat has a contact.
HWND MsgrMgr::OpenChat(DB::tFriend& row, HWND owner) {
  const int found = FindUser(row);
  if (found < 0) return nullptr;
  if (found > 0) {
    row.cataname = GetLanguageTable().GetText(L"FRDTREE_CATA_STRANGER");
    CommonMgr::Instance()->funcDB_AppendFriend(row);
  }
  return FrameOpeners::Open(FrameType::kChat, owner, row.friend_id, 0, nullptr, SW_SHOW);
}

int MsgrMgr::AddFriendByEmail(const wchar_t* email) {
  DB::tFriend row;
  row.email = email ? email : L"";
  const int found = FindUser(row);
  if (found < 0) {
    ShowNotify(GetLanguageTable().GetText(L"ERROR_USERNOTEXIST"), kNoticeSeconds);
  } else if (found == 0) {
    ShowNotify(GetFilledText(L"ERROR_ALREADYFRD", L"%USERNAME%", row.fullname), kNoticeSeconds);
  } else {
    return RequestAddFriend(row);
  }
  return 0;
}
