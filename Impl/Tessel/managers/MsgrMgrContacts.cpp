// Commands on single friends, friend categories, sequence numbers and the account registration:
// one directory request each, and the local rows changed only after a server answered it.
#include <exception>

#include "Common/LanguageTable.h"
#include "Tessel/core/LoginCredential.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/RowBinding.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/managers/CommonMgrQuery.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/managers/MsgrMgrDialog.h"
#include "Tessel/net/root/RootMessagesContacts.h"
#include "Tessel/net/root/RootMessagesUser.h"

namespace {

const int kNoticeSeconds = 3;
// What the registration takes when the page leaves the account out.
const wchar_t kPlaceholderEmail[] = L"newuser@localhost";

void AnnounceFriend(int friendId) {
  UI::FriendInfoChangedT<UI::UiData> changed;
  changed.friend_id = friendId;
  Tessel::Instance()->PerformDataToSelf(&changed);
}

bool FindFriend(DB::tFriend& row) {
  try {
    return LocalDB::Instance().Started() && LocalDB::Instance().Find(row);
  } catch (const std::exception&) {
    return false;
  }
}

void ShowText(const wchar_t* key) { MsgrMgr::Instance()->ShowNotify(GetLanguageTable().GetText(key), kNoticeSeconds); }

}  // namespace

int MsgrMgr::funcRoot_UpdateFriend(int friendId, const wchar_t* nickname, const wchar_t* category) {
  DB::tFriend row;
  row.friend_id = friendId;
  if (!FindFriend(row)) return 0;
  Tessel* core = Tessel::Instance();
  ROOT::UpdateFriendT<ROOT::RootData> update;
  update.user = core->GetUserId();
  update.friend_id = friendId;
  update.nickname = nickname ? nickname : row.nickname;
  update.mode = 0;
  update.cataname = category ? category : row.cataname;
  if (!core->RootExecute(update)) return 0;
  if (!update.accepted) {
    ShowText(L"ERROR_SERVER_REFUSED");
    return 0;
  }
  row.nickname = update.nickname;
  row.cataname = update.cataname;
  LocalDB::Instance().Update(row);
  AnnounceFriend(friendId);
  return 0;
}

void MsgrMgr::funcRoot_RemoveFriend(int friendId, bool flag) {
  Tessel* core = Tessel::Instance();
  ROOT::RemoveFriendT<ROOT::RootData> remove;
  remove.user = core->GetUserId();
  remove.friend_id = friendId;
  remove.flag = flag ? 1 : 0;
  if (!core->RootExecute(remove)) return;
  if (!remove.result) {
    ShowText(L"ERROR_SERVER_REFUSED");
    return;
  }
  DB::tFriend row;
  row.friend_id = friendId;
  if (FindFriend(row)) LocalDB::Instance().Delete(row);
  SendAddFriendDel(friendId, row.fullname.c_str());
  AnnounceFriend(0);
}

bool MsgrMgr::funcRoot_RenameFriendsCat(const wchar_t* oldName, const wchar_t* newName) {
  Tessel* core = Tessel::Instance();
  ROOT::RenameFriendsCatT<ROOT::RootData> rename;
  rename.user = core->GetUserId();
  rename.old_cataname = oldName ? oldName : L"";
  rename.new_cataname = newName ? newName : L"";
  if (!core->RootExecute(rename)) return false;
  CommonMgrQuery::Run(L"MsgrMgr::funcRoot_RenameFriendsCat()", CommonMgrQuery::kWrite, [&](IBPP::Statement& st) {
    st->Prepare("update tFriend set cataname=? where cataname=?");
    DB::BindText(st, 1, rename.new_cataname);
    DB::BindText(st, 2, rename.old_cataname);
    st->Execute();
  });
  AnnounceFriend(0);
  return true;
}

bool MsgrMgr::funcRoot_UpdateFriendsCat(const wchar_t* category, const std::vector<int>& friendIds) {
  Tessel* core = Tessel::Instance();
  ROOT::UpdateFriendsCatT<ROOT::RootData> move;
  move.user = core->GetUserId();
  move.cataname = category ? category : L"";
  move.friends.assign(friendIds.begin(), friendIds.end());
  if (!core->RootExecute(move)) return false;
  for (int id : friendIds) {
    DB::tFriend row;
    row.friend_id = id;
    if (!FindFriend(row)) continue;
    row.cataname = move.cataname;
    LocalDB::Instance().Update(row);
  }
  AnnounceFriend(0);
  return true;
}

int MsgrMgr::funcRoot_Sequence(const wchar_t* name, const wchar_t* secondName) {
  ROOT::SequenceT<ROOT::RootData> sequence;
  sequence.name = name ? name : L"";
  sequence.name2 = secondName ? secondName : L"";
  if (!Tessel::Instance()->RootExecute(sequence)) return 0;
  return sequence.number;
}

// An account without a password could be taken by anyone who knows its name: it is refused
// before anything is sent.
bool MsgrMgr::funcMsgr_NewUser() {
  Tessel* core = Tessel::Instance();
  htmlayout::named_values values;
  if (MsgrDialog::Show(L"register.htm", core->GetHwnd(), values) != 1) return true;
  ROOT::NewUserT<ROOT::RootData> user;
  user.email = MsgrDialog::Text(values, L"email");
  if (user.email.empty()) user.email = kPlaceholderEmail;
  user.password = MsgrDialog::Text(values, L"password");
  user.fullname = MsgrDialog::Text(values, L"fullname");
  if (user.password.empty()) {
    ShowText(L"ERROR_REGISTER_NOPASSWORD");
    return false;
  }
  const LoginCredential credential{user.email, user.password};
  if (!core->RootExecute(user)) return false;
  if (!user.created) {
    ShowText(L"ERROR_REGISTER_FAILED");
    return true;
  }
  core->Login(credential, L"");
  return true;
}
