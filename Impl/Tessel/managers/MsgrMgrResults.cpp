// Directory replies into the local database. Each reply is stored whole or not at all: the rows
// it replaces are cleared in the same transaction that writes the new ones, so a reply the
// database refuses half-way leaves the previous lists as they were.
#include <map>
#include <utility>
#include <vector>

#include "Common/LogHelper.h"
#include "Common/OleDate.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/Tools.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/db/UserProfile.h"
#include "Tessel/db/tDepartment.h"
#include "Tessel/db/tDepartmentMember.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/db/tGroup.h"
#include "Tessel/db/tGroupMember.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/managers/CommonMgrQuery.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/managers/MsgrMgrEvents.h"
#include "Tessel/net/root/RootMessagesContacts.h"
#include "Tessel/net/root/RootMessagesDepartments.h"
#include "Tessel/net/root/RootMessagesGroups.h"

using CommonMgrQuery::kWrite;
using CommonMgrQuery::Run;

namespace {

typedef ROOT::GroupMemberInfoT<SmartData::IData> MemberRecord;
typedef std::map<std::pair<int, int>, DB::tGroupMember> MemberIndex;

const wchar_t* const kDefaultAvatar = L"user_logo.png";

// The profile and presence a directory record carries for any user row.
template <class Record>
void FillProfile(DB::UserProfile& row, const Record& record) {
  row.email = record.email;
  row.fullname = record.fullname;
  row.personmsg = record.personmsg;
  row.moreinfo = record.moreinfo;
  row.flags = record.flags;
  row.roles = record.roles;
  row.online = record.online != 0;
  row.status = record.status;
  row.regist_time = record.regist_time;
  row.login_time = record.login_time;
  row.msgrsvr_id = record.msgrsvr_id;
  row.entry_addr = record.entry_addr;
}

// The device the user was last seen on, which the directory does not send, as it was stored.
template <class Index>
void KeepStoredDevice(DB::UserProfile& row, const Index& before, const typename Index::key_type& key) {
  auto stored = before.find(key);
  if (stored == before.end()) return;
  row.mac_addr = stored->second.mac_addr;
  row.device = stored->second.device;
}

// What the messenger server said of the user this login wins over the directory's memory.
void TakeHeardPresence(DB::UserProfile& row, int user) {
  if (const HeardPresence* heard = MsgrMgr::Instance()->HeardPresenceOf(user)) ApplyPresence(row, *heard);
}

void FillFriend(DB::tFriend& row, const ROOT::FriendT<SmartData::IData>& record) {
  FillProfile(row, record);
  row.friend_id = record.friend_id;
  row.nickname = record.nickname;
  row.symbol = static_cast<int16_t>(record.symbol & 0xFFFF);
  row.mirror = static_cast<int16_t>(record.mirror & 0xFFFF);
  row.cataname = record.cataname;
  MsgrEvents::FillEntryAddress(row.entry_addr, row.msgrsvr_id);
  if (row.avatar.empty()) row.avatar = kDefaultAvatar;
  row.valid = true;
}

// The logged-in user's own row shows the running client, whatever the directory remembered.
void ApplyOwnEntry(DB::UserProfile& row) {
  Tessel* core = Tessel::Instance();
  row.online = true;
  row.status = static_cast<int16_t>(core->GetMyStatus());
  row.msgrsvr_id = core->GetMsgrServerId();
  row.entry_addr = Platform::Utf8ToWide(core->GetMsgrServer().ToString());
  row.login_time = NowAsOleDate();
}

DB::tGroupMember MemberRow(const MemberRecord& record, const MemberIndex& before) {
  DB::tGroupMember row;
  FillProfile(row, record);
  row.group_id = record.group_id;
  row.user_id = record.user_id;
  row.group_role = record.group_role;
  row.settings = record.settings;
  row.showname = record.showname;
  if (record.user_id == Tessel::Instance()->GetUserId()) ApplyOwnEntry(row);
  KeepStoredDevice(row, before, {record.group_id, record.user_id});
  TakeHeardPresence(row, record.user_id);
  return row;
}

typedef ROOT::DepartmentMemberInfoT<SmartData::IData> DepartmentMemberRecord;
typedef std::map<std::pair<int, int>, DB::tDepartmentMember> DepartmentMemberIndex;

DB::tDepartmentMember DepartmentMemberRow(const DepartmentMemberRecord& record, const DepartmentMemberIndex& before) {
  DB::tDepartmentMember row;
  FillProfile(row, record);
  row.department_id = record.department_id;
  row.user_id = record.user_id;
  row.username = record.username;
  row.usertitle = record.usertitle;
  row.department_role = record.department_role;
  if (record.user_id == Tessel::Instance()->GetUserId()) ApplyOwnEntry(row);
  KeepStoredDevice(row, before, {record.department_id, record.user_id});
  TakeHeardPresence(row, record.user_id);
  return row;
}

// A member listed twice, or already stored, is updated: the reply as a whole still counts.
template <class Row>
void WriteMember(IBPP::Statement& st, Row& row) {
  Row stored = row;
  if (stored.Find(st)) {
    row.Update(st);
  } else {
    row.Insert(st);
  }
}

template <class Reply>
void StoreCounts(const wchar_t* method, const Reply* reply, const char* sql) {
  if (!reply) return;
  Run(method, kWrite, [&](IBPP::Statement& st) {
    for (const auto& count : reply->counts) {
      st->Prepare(sql);
      st->Set(1, static_cast<int32_t>(count.count));
      st->Set(2, static_cast<int32_t>(count.peer));
      st->Execute();
    }
  });
}

template <class Reply>
void HandOnHistory(MsgrMgr& mgr, const wchar_t* method, const Reply* record) {
  if (!record) return;
  const Reply& reply = *record;
  std::vector<MsgrMgr::HistoryRecord> records(reply.messages.begin(), reply.messages.end());
  if (!records.empty()) mgr.OnGetMessages(records);
  CLogHelper::Log(1, method, L"complete![id1:%d id2:%d tp:%d result:%d]", reply.id1, reply.id2, reply.tp,
                  static_cast<int>(records.size()));
}

}  // namespace

LRESULT MsgrMgr::OnRootData_GetFriends(SmartData::IData* data, BOOL&) {
  const auto* record = dynamic_cast<const ROOT::GetFriendsT<ROOT::RootData>*>(data);
  if (!record) return 0;
  const auto& reply = *record;
  const wchar_t* method = L"MsgrMgr::OnRootData_GetFriends()";
  // Friends no longer listed stay as invalid rows, keeping their avatar and counts for the day
  // they are listed again.
  const bool stored = Run(method, kWrite, [&](IBPP::Statement& st) {
    st->Prepare("update tFriend set valid=? where 1=1");
    st->Set(1, false);
    st->Execute();
    for (const auto& record : reply.friends) {
      DB::tFriend row;
      row.friend_id = record.friend_id;
      row.valid = false;
      const bool known = row.Find(st);
      FillFriend(row, record);
      TakeHeardPresence(row, row.friend_id);
      if (known) {
        row.Update(st);
      } else {
        row.Insert(st);
      }
    }
  });
  if (stored) CLogHelper::Log(1, method, L"complete! friend cnt: %d", static_cast<int>(reply.friends.size()));
  return 0;
}

LRESULT MsgrMgr::OnRootData_GetFriendMessagesCount(SmartData::IData* data, BOOL&) {
  StoreCounts(L"MsgrMgr::OnRootData_GetFriendMessagesCount()",
              dynamic_cast<const ROOT::GetFriendMessagesCountT<ROOT::RootData>*>(data),
              "update tFriend set msg_cnt=? where friend_id=?");
  return 0;
}

LRESULT MsgrMgr::OnRootData_GetGroupMessagesCount(SmartData::IData* data, BOOL&) {
  StoreCounts(L"MsgrMgr::OnRootData_GetGroupMessagesCount()",
              dynamic_cast<const ROOT::GetGroupMessagesCountT<ROOT::RootData>*>(data),
              "update tGroup set group_msg=? where group_id=?");
  return 0;
}

LRESULT MsgrMgr::OnRootData_GetGroupsByUser(SmartData::IData* data, BOOL&) {
  const auto* record = dynamic_cast<const ROOT::GetGroupsByUserT<ROOT::RootData>*>(data);
  if (!record) return 0;
  const auto& reply = *record;
  const wchar_t* method = L"MsgrMgr::OnRootData_GetGroupsByUser()";
  const bool stored = Run(method, kWrite, [&](IBPP::Statement& st) {
    st->ExecuteImmediate("delete from tGroup");
    for (const auto& record : reply.groups) {
      DB::tGroup row;
      row.group_id = record.group_id;
      row.group_name = record.group_name;
      row.group_descp = record.group_descp;
      row.group_flags = record.group_flags;
      row.group_msg = 0;
      row.Insert(st);
    }
  });
  if (stored) CLogHelper::Log(1, method, L"Complete! group cnt: %d", static_cast<int>(reply.groups.size()));
  return 0;
}

LRESULT MsgrMgr::OnRootData_GetGroupMembersByUser(SmartData::IData* data, BOOL&) {
  const auto* record = dynamic_cast<const ROOT::GetGroupMembersByUserT<ROOT::RootData>*>(data);
  if (!record) return 0;
  const auto& reply = *record;
  const wchar_t* method = L"MsgrMgr::OnRootData_GetGroupMembersByUser()";
  MemberIndex before;
  for (const DB::tGroupMember& m : CommonMgr::Instance()->funcDB_GetGroupMemberVector(0)) {
    before[{m.group_id, m.user_id}] = m;
  }
  Run(method, kWrite, [&](IBPP::Statement& st) {
    st->ExecuteImmediate("delete from tGroupMember");
    for (const MemberRecord& record : reply.members) {
      DB::tGroupMember row = MemberRow(record, before);
      WriteMember(st, row);
    }
  });
  CLogHelper::Log(1, method, L"Complete! group member cnt: %d", static_cast<int>(reply.members.size()));
  return 0;
}

LRESULT MsgrMgr::OnRootData_GetGroup(SmartData::IData* data, BOOL&) {
  const auto* reply = dynamic_cast<const ROOT::GetGroupT<ROOT::RootData>*>(data);
  if (!reply) return 0;
  const auto& info = reply->info;
  const wchar_t* method = L"MsgrMgr::OnRootData_GetGroup()";
  const bool stored = Run(method, kWrite, [&](IBPP::Statement& st) {
    DB::tGroup row;
    row.group_id = info.group_id;
    const bool known = row.Find(st);
    row.group_name = info.group_name;
    row.group_descp = info.group_descp;
    row.group_flags = info.group_flags;
    if (known) {
      row.Update(st);
    } else {
      row.Insert(st);
    }
  });
  if (stored) CLogHelper::Log(1, method, L"Complete!");
  return 0;
}

LRESULT MsgrMgr::OnRootData_GetGroupMembers(SmartData::IData* data, BOOL&) {
  const auto* record = dynamic_cast<const ROOT::GetGroupMembersT<ROOT::RootData>*>(data);
  if (!record) return 0;
  const auto& reply = *record;
  const wchar_t* method = L"MsgrMgr::OnRootData_GetGroupMembers()";
  const bool stored = Run(method, kWrite, [&](IBPP::Statement& st) {
    for (const MemberRecord& record : reply.members) {
      DB::tGroupMember row = MemberRow(record, MemberIndex());
      WriteMember(st, row);
    }
  });
  if (!stored) return 0;
  UI::GroupInfoChangedT<UI::UiData> changed;
  changed.group_id = reply.key;
  Tessel::Instance()->PerformDataToSelf(&changed);
  CLogHelper::Log(1, method, L"Complete! group member cnt: %d", static_cast<int>(reply.members.size()));
  return 0;
}

LRESULT MsgrMgr::OnRootData_GetMessages(SmartData::IData* data, BOOL&) {
  HandOnHistory(*this, L"MsgrMgr::OnRootData_GetMessages()",
                dynamic_cast<const ROOT::GetMessagesT<ROOT::RootData>*>(data));
  return 0;
}

LRESULT MsgrMgr::OnRootData_GetMessages2(SmartData::IData* data, BOOL&) {
  HandOnHistory(*this, L"MsgrMgr::OnRootData_GetMessages2()",
                dynamic_cast<const ROOT::GetMessages2T<ROOT::RootData>*>(data));
  return 0;
}

LRESULT MsgrMgr::OnRootData_GetDepartmentsByUser(SmartData::IData* data, BOOL&) {
  const auto* record = dynamic_cast<const ROOT::GetDepartmentsByUserT<ROOT::RootData>*>(data);
  if (!record) return 0;
  const auto& reply = *record;
  const wchar_t* method = L"MsgrMgr::OnRootData_GetDepartmentsByUser()";
  const bool stored = Run(method, kWrite, [&](IBPP::Statement& st) {
    st->ExecuteImmediate("delete from tDepartment");
    for (const auto& record : reply.departments) {
      DB::tDepartment row;
      row.department_id = record.department_id;
      row.parent_id = record.parent_id;
      row.department_name = record.department_name;
      row.department_descp = record.department_descp;
      row.department_tp = record.department_tp;
      row.Insert(st);
    }
  });
  if (stored) {
    CLogHelper::Log(1, method, L"Complete! Department cnt: %d", static_cast<int>(reply.departments.size()));
  }
  return 0;
}

LRESULT MsgrMgr::OnRootData_GetDepartmentMembersByUser(SmartData::IData* data, BOOL&) {
  const auto* record = dynamic_cast<const ROOT::GetDepartmentMembersByUserT<ROOT::RootData>*>(data);
  if (!record) return 0;
  const auto& reply = *record;
  const wchar_t* method = L"MsgrMgr::OnRootData_GetDepartmentMembersByUser()";
  DepartmentMemberIndex before;
  for (const DB::tDepartmentMember& m : CommonMgr::Instance()->funcDB_GetDepartmentMembers(0)) {
    before[{m.department_id, m.user_id}] = m;
  }
  const bool stored = Run(method, kWrite, [&](IBPP::Statement& st) {
    st->ExecuteImmediate("delete from tDepartmentMember");
    for (const DepartmentMemberRecord& record : reply.members) {
      DB::tDepartmentMember row = DepartmentMemberRow(record, before);
      WriteMember(st, row);
    }
  });
  if (stored) {
    CLogHelper::Log(1, method, L"Complete! department member cnt: %d", static_cast<int>(reply.members.size()));
  }
  return 0;
}

// Notices for other users, and those of a negative kind, are not the user's to see.
LRESULT MsgrMgr::OnRootData_GetInfos(SmartData::IData* data, BOOL&) {
  const auto* reply = dynamic_cast<const ROOT::GetInfosT<ROOT::RootData>*>(data);
  if (!reply) return 0;
  const int self = Tessel::Instance()->GetUserId();
  for (const auto& info : reply->infos) {
    if (info.info_tp < 0 || info.to_id != self) continue;
    CommonMgr::Instance()->funcDB_AppendInfo(CTools::CreateGuidString(), info.info_id, info.to_id, info.info_tp,
                                             info.title, info.text, info.link,
                                             CTools::VariantTimeToTime(info.create_time),
                                             CTools::VariantTimeToTime(info.info_time));
  }
  return 0;
}
