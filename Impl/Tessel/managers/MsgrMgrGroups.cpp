// Group commands: one directory request each, and the group tables changed only after a server
// answered and accepted it.
#include <exception>

#include <boost/make_shared.hpp>

#include "Common/LanguageTable.h"
#include "Common/LogHelper.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/db/tGroup.h"
#include "Tessel/db/tGroupMember.h"
#include "Tessel/managers/CommonMgrQuery.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/net/msgr/MsgrMessages.h"
#include "Tessel/net/root/RootMessagesGroups.h"
#include "Tessel/net/root/RootMessagesUser.h"

namespace {

const int kNoticeSeconds = 3;

bool Stored(DB::ITable& row) {
  try {
    return LocalDB::Instance().Started() && LocalDB::Instance().Find(row);
  } catch (const std::exception&) {
    return false;
  }
}

// One transaction: a database error is logged under the command's name and leaves nothing of it.
template <class Work>
bool Write(const wchar_t* method, Work work) {
  return CommonMgrQuery::Run(method, CommonMgrQuery::kWrite, work);
}

// The member rows of a group as the directory server lists them.
template <class Members>
void StoreMembers(IBPP::Statement& st, int groupId, const Members& members) {
  for (const auto& m : members) {
    DB::tGroupMember row;
    row.group_id = groupId;
    row.user_id = m.user_id;
    row.email = m.email;
    row.fullname = m.fullname;
    row.personmsg = m.personmsg;
    row.showname = m.showname;
    row.moreinfo = m.moreinfo;
    row.group_role = m.group_role;
    row.settings = m.settings;
    row.online = m.online != 0;
    row.status = m.status;
    row.msgrsvr_id = m.msgrsvr_id;
    row.entry_addr = m.entry_addr;
    row.Insert(st);
  }
}

void AnnounceGroup(int groupId) {
  UI::GroupInfoChangedT<UI::UiData> changed;
  changed.group_id = groupId;
  Tessel::Instance()->PerformDataToSelf(&changed);
}

template <class Event>
void PostMembership(int groupId, int userId) {
  auto event = boost::make_shared<Event>();
  event->group_id = groupId;
  event->user_id = userId;
  Tessel::Instance()->PostDataToSelf(event);
}

// Stores the new member and tells the group's other members through the messenger server.
void StoreAndAnnounceMember(const DB::tGroupMember& member) {
  DB::tGroupMember row = member;
  // The server has the member whatever the local copy does: the others are told all the same.
  Write(L"MsgrMgr::funcRoot_AddGroupMember()", [&](IBPP::Statement& st) { row.Insert(st); });
  MSGR::AddGroupMemberT<MSGR::MsgrData> added;
  added.Reset();
  added.group = member.group_id;
  added.user = member.user_id;
  added.text1 = member.email;
  added.showname = member.fullname;
  added.fullname = member.fullname;
  added.personmsg = member.personmsg;
  added.online = member.online ? 1 : 0;
  added.status = member.status;
  added.msgrsvr_id = member.msgrsvr_id;
  added.entry_addr = member.entry_addr;
  added.value2 = 0;
  Tessel::Instance()->SendToServer(member.group_id, &added);
  AnnounceGroup(member.group_id);
}

template <class User>
DB::tGroupMember MemberFrom(int groupId, const User& user, const std::wstring& email, const std::wstring& showname) {
  DB::tGroupMember member;
  member.group_id = groupId;
  member.user_id = user.friend_id;
  member.email = email;
  member.fullname = user.fullname;
  member.personmsg = user.personmsg;
  member.showname = showname;
  member.online = user.online;
  member.status = user.status;
  member.msgrsvr_id = user.msgrsvr_id;
  member.entry_addr = user.entry_addr;
  return member;
}

bool Append(int groupId, int userId, const std::wstring& showname, ROOT::AppendGroupMemberT<ROOT::RootData>& join) {
  join.group_id = groupId;
  join.user_id = userId;
  join.showname = showname;
  return Tessel::Instance()->RootExecute(join) != FALSE;
}

}  // namespace

// A member the server did not add is not stored, and the command says it failed.
bool MsgrMgr::funcRoot_AddGroupMember(int groupId, int userId) {
  if (userId == Tessel::Instance()->GetUserId()) return false;
  DB::tFriend user;
  user.friend_id = userId;
  if (!Stored(user)) {
    CLogHelper::Log(8, L"MsgrMgr::funcRoot_AddGroupMember()", L"Find Friend Failed - uid=%d", userId);
    return false;
  }
  ROOT::AppendGroupMemberT<ROOT::RootData> join;
  if (!Append(groupId, userId, user.fullname, join) || !join.result) return false;
  StoreAndAnnounceMember(MemberFrom(groupId, user, user.email, L""));
  return true;
}

bool MsgrMgr::funcRoot_AddGroupMember(int groupId, const wchar_t* email) {
  Tessel* core = Tessel::Instance();
  if (!email || core->GetAccount() == email) return false;
  DB::tFriend user;
  user.email = email;
  ROOT::FindUser3T<ROOT::RootData> found;
  found.email = email;
  if (!core->RootExecute(found)) return false;
  if (found.user_id < 1) {
    ShowNotify(GetLanguageTable().GetText(L"ERROR_USERNOTEXIST"), kNoticeSeconds);
    return false;
  }
  user.friend_id = found.user_id;
  user.fullname = found.fullname;
  user.personmsg = found.personmsg;
  user.online = found.online != 0;
  user.status = found.status;
  user.msgrsvr_id = found.msgrsvr_id;
  user.entry_addr = found.entry_addr;
  ROOT::AppendGroupMemberT<ROOT::RootData> join;
  if (!Append(groupId, found.user_id, found.fullname, join)) return false;
  if (!join.result) {
    ShowNotify(GetLanguageTable().GetText(L"ERROR_ADDGROUPMEMBER_FAILED"), kNoticeSeconds);
    return false;
  }
  StoreAndAnnounceMember(MemberFrom(groupId, user, user.email, user.fullname));
  return true;
}

bool MsgrMgr::funcRoot_RemoveGroupMember(int groupId, int userId) {
  ROOT::DeleteGroupMemberT<ROOT::RootData> remove;
  remove.group_id = groupId;
  remove.user_id = userId;
  if (!Tessel::Instance()->RootExecute(remove) || !remove.result) return false;
  DB::tGroupMember member;
  member.group_id = groupId;
  member.user_id = userId;
  if (Stored(member)) Write(L"MsgrMgr::funcRoot_RemoveGroupMember()", [&](IBPP::Statement& st) { member.Delete(st); });
  AnnounceGroup(groupId);
  return true;
}

bool MsgrMgr::funcRoot_JoinGroup(int groupId) {
  Tessel* core = Tessel::Instance();
  ROOT::AppendGroupMemberT<ROOT::RootData> join;
  // A server that answers lets the own user in: it may report a member it already had as not
  // added.
  if (!Append(groupId, core->GetUserId(), L"", join)) return false;
  LoadGroup(groupId);
  PostMembership<UI::JoinGroupT<UI::UiData>>(groupId, core->GetUserId());
  return true;
}

void MsgrMgr::LoadGroup(int groupId) {
  DB::tGroup group;
  group.group_id = groupId;
  if (Stored(group)) return;
  Tessel* core = Tessel::Instance();
  ROOT::GetGroupT<ROOT::RootData> fetched;
  fetched.group_id = groupId;
  if (!core->RootExecute(fetched) || fetched.info.group_id < 1) return;
  group.group_id = fetched.info.group_id;
  group.group_name = fetched.info.group_name;
  group.group_descp = fetched.info.group_descp;
  group.group_flags = fetched.info.group_flags;
  ROOT::GetGroupMembersT<ROOT::RootData> members;
  members.key = groupId;
  if (!core->RootExecute(members)) members.members.clear();
  // The group with its members, or nothing: a group stored without them would never be loaded again.
  Write(L"MsgrMgr::LoadGroup()", [&](IBPP::Statement& st) {
    group.Insert(st);
    StoreMembers(st, groupId, members.members);
  });
}

bool MsgrMgr::funcRoot_ModifyGroup(int groupId, const wchar_t* name, const wchar_t* description) {
  Tessel* core = Tessel::Instance();
  ROOT::GetGroupT<ROOT::RootData> fetched;
  fetched.group_id = groupId;
  if (!core->RootExecute(fetched)) return false;
  ROOT::SetGroupT<ROOT::RootData> change;
  change.group_id = groupId;
  change.group_name = name ? name : L"";
  change.kind = fetched.info.kind;
  change.group_descp = description ? description : L"";
  change.group_flags = fetched.info.group_flags;
  change.number = fetched.info.number1;
  if (!core->RootExecute(change) || !change.result) return false;
  DB::tGroup group;
  group.group_id = groupId;
  if (Stored(group)) {
    group.group_name = change.group_name;
    group.group_descp = change.group_descp;
    Write(L"MsgrMgr::funcRoot_ModifyGroup()", [&](IBPP::Statement& st) { group.Update(st); });
  }
  AnnounceGroup(groupId);
  return true;
}

bool MsgrMgr::funcRoot_ModifyGroupMember(int groupId, int userId, const wchar_t* showName, int groupRole,
                                         int settings) {
  DB::tGroupMember member;
  member.group_id = groupId;
  member.user_id = userId;
  if (!Stored(member)) return false;
  ROOT::ModifyGroupMemberT<ROOT::RootData> change;
  change.group_id = groupId;
  change.user_id = userId;
  change.showname = showName ? showName : L"";
  change.group_role = groupRole;
  change.flags = settings;
  if (!Tessel::Instance()->RootExecute(change) || !change.result) return false;
  member.showname = change.showname;
  member.group_role = groupRole;
  member.settings = settings;
  Write(L"MsgrMgr::funcRoot_ModifyGroupMember()", [&](IBPP::Statement& st) { member.Update(st); });
  AnnounceGroup(groupId);
  return true;
}

int MsgrMgr::funcRoot_NewGroup(short kind, int number2, const wchar_t* name, const wchar_t* description,
                               int number1) {
  ROOT::NewGroupT<ROOT::RootData> group;
  group.group_name = name ? name : L"";
  group.kind = kind;
  group.group_descp = description ? description : L"";
  group.number1 = number1;
  group.number2 = number2;
  group.owner_id = Tessel::Instance()->GetUserId();
  if (!Tessel::Instance()->RootExecute(group)) return 0;
  return group.group_id;
}

bool MsgrMgr::funcRoot_QuitGroup(int groupId) {
  Tessel* core = Tessel::Instance();
  ROOT::DeleteGroupMemberT<ROOT::RootData> quit;
  quit.group_id = groupId;
  quit.user_id = core->GetUserId();
  if (!core->RootExecute(quit) || !quit.result) return false;
  DB::tGroup group;
  group.group_id = groupId;
  const bool stored = Stored(group);
  Write(L"MsgrMgr::funcRoot_QuitGroup()", [&](IBPP::Statement& st) {
    st->Prepare("delete from tGroupMember where group_id=? ");
    st->Set(1, static_cast<int32_t>(groupId));
    st->Execute();
    if (stored) group.Delete(st);
  });
  PostMembership<UI::QuitGroupT<UI::UiData>>(groupId, core->GetUserId());
  return true;
}
