// The contact queries: the friend table, and the memberships that describe a user who is not a
// friend.
#include <ctime>

#include "Common/LanguageTable.h"
#include "Common/Paths.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/db/RowBinding.h"
#include "Tessel/db/tDepartmentMember.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/db/tFriendPhoto.h"
#include "Tessel/db/tGroupMember.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/managers/CommonMgrQuery.h"

using namespace CommonMgrQuery;

namespace {

void BindValid(IBPP::Statement& st) { st->Set(1, true); }

int FriendId(const DB::tFriend& row) { return row.friend_id; }

// What a membership says of a user, over the friend row's own columns; the nickname comes from
// the member's `name`. Address book columns (e-mail address, mobile, inner id, real name,
// avatar, MAC address, active time, valid) stay as the caller had them.
template <class Member>
void DescribeFromMembership(DB::tFriend& row, const Member& m, const std::wstring& name) {
  row.friend_id = m.user_id;
  row.email = m.email;
  row.nickname = name;
  row.flags = m.flags;
  row.roles = m.roles;
  row.symbol = 0;
  row.mirror = 0;
  row.cataname.clear();
  row.fullname = m.fullname;
  row.personmsg = m.personmsg;
  row.moreinfo = m.moreinfo;
  row.online = m.online;
  row.status = m.status;
  row.msgrsvr_id = m.msgrsvr_id;
  row.entry_addr = m.entry_addr;
  row.regist_time = m.regist_time;
  row.login_time = m.login_time;
  row.device = 0;
  row.msg_cnt = 0;
}

// The membership of the scope (a department or group id above 0) when there is one, else the
// first; null for none.
template <class Member, class Scope>
const Member* PickMembership(const std::vector<Member>& members, int scopeId, Scope scopeOf) {
  if (members.empty()) return nullptr;
  if (scopeId > 0) {
    for (const Member& m : members) {
      if (scopeOf(m) == scopeId) return &m;
    }
  }
  return &members.front();
}

// The stored row of the friend id, valid or not, read into `found`.
bool FindStoredFriend(IBPP::Statement& st, int friendId, DB::tFriend& found) {
  for (bool valid : {true, false}) {
    found = DB::tFriend();
    found.friend_id = friendId;
    found.valid = valid;
    if (found.Find(st)) return true;
  }
  return false;
}

}  // namespace

BOOL CommonMgr::funcDB_FindFriend(DB::tFriend& row, int scopeId) {
  try {
    if (LocalDB::Instance().Find(row)) return TRUE;
  } catch (const IBPP::Exception& e) {
    LogError(L"CommonMgr::funcDB_FindFriend()", e);
    return FALSE;
  }
  const std::vector<DB::tDepartmentMember> departments = funcDB_GetDepartmentMembersByUser(row.friend_id);
  if (const DB::tDepartmentMember* m = PickMembership(
          departments, scopeId, [](const DB::tDepartmentMember& d) { return d.department_id; })) {
    DescribeFromMembership(row, *m, m->username);
    return TRUE;
  }
  const std::vector<DB::tGroupMember> groups = funcDB_GetGroupMembersByUser(row.friend_id);
  if (const DB::tGroupMember* m =
          PickMembership(groups, scopeId, [](const DB::tGroupMember& g) { return g.group_id; })) {
    DescribeFromMembership(row, *m, m->showname);
    return TRUE;
  }
  return FALSE;
}

int CommonMgr::funcDB_AppendFriend(const DB::tFriend& row) {
  DB::tFriend given = row;
  Run(L"CommonMgr::funcDB_AppendFriend()", kWrite, [&](IBPP::Statement& st) {
    // A friend stored earlier and since dropped from the friend list (valid cleared) is the same
    // key: it is brought back by an update, not refused by an insert.
    DB::tFriend stored;
    if (FindStoredFriend(st, given.friend_id, stored)) {
      given.Update(st);
    } else {
      given.Insert(st);
    }
  });
  // Also after a refusal: every open window and tree shows the contacts as they now stand,
  // before the caller goes on.
  UI::FriendInfoChangedT<UI::UiData> changed;  // friend id 0: every friend
  Tessel::Instance()->PerformDataToSelf(&changed);
  return given.friend_id;
}

std::wstring CommonMgr::funcDB_GetPhotoFile(int friendId) {
  if (!LocalDB::Instance().Started()) return std::wstring();
  DB::tFriendPhoto photo;
  photo.friend_id = friendId;
  Run(L"CommonMgr::funcDB_GetPhotoFile()", kRead, [&](IBPP::Statement& st) {
    if (!photo.Find(st)) photo.path.clear();
  });
  return !photo.path.empty() && GetFileLength(photo.path.c_str()) > 0 ? photo.path : std::wstring();
}

void CommonMgr::funcDB_ActiveFriend(int friendId) {
  Run(L"CommonMgr::funcDB_ActiveFriend()", kWrite, [&](IBPP::Statement& st) {
    DB::tFriend stored;
    stored.friend_id = friendId;
    if (!stored.Find(st)) return;
    stored.active_time = static_cast<__time64_t>(std::time(nullptr));
    stored.Update(st);
  });
}

std::map<int, DB::tFriend> CommonMgr::funcDB_GetFriendsMap() {
  return SelectMap<DB::tFriend>(L"CommonMgr::funcDB_GetFriendsMap()", "select * from tFriend where valid=? ",
                                BindValid, FriendId);
}

std::vector<DB::tFriend> CommonMgr::funcDB_GetFriendsVector() {
  return SelectVector<DB::tFriend>(L"CommonMgr::funcDB_GetFriendsVector()", "select * from tFriend where valid=? ",
                                   BindValid);
}

std::map<int, DB::tFriend> CommonMgr::funcDB_GetRecentFriends() {
  const __time64_t since = static_cast<__time64_t>(std::time(nullptr)) - kRecentSeconds;
  return SelectMap<DB::tFriend>(
      L"CommonMgr::funcDB_GetRecentFriends()", "select * from tFriend where valid=? and active_time>=?",
      [since](IBPP::Statement& st) {
        BindValid(st);
        DB::BindTime(st, 2, since);
      },
      FriendId);
}

std::vector<std::wstring> CommonMgr::funcDB_GetCatas() {
  std::vector<std::wstring> catas;
  Run(L"CommonMgr::funcDB_GetCatas()", kRead, [&](IBPP::Statement& st) {
    st->Prepare("select distinct cataname from tFriend where valid=? ");
    BindValid(st);
    st->Execute();
    while (st->Fetch()) {
      const std::wstring name = DB::ReadText(st, 1);
      catas.push_back(name.empty() ? GetLanguageTable().GetText(L"FRDTREE_CATA_DEFAULT") : name);
    }
  });
  return catas;
}
