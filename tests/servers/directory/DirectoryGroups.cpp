// The directory test server's groups and their members.
#include <algorithm>

#include "servers/directory/DirectoryServer.h"

namespace TestServers {

using namespace ROOT;
using SmartData::IData;

namespace {

GroupMemberInfoT<IData> MemberRecord(const DirectoryMember& m, const GetUser3T<IData>* profile) {
  GroupMemberInfoT<IData> info;
  info.group_id = m.group_id;
  info.user_id = m.user_id;
  info.group_role = m.group_role;
  info.settings = m.settings;
  info.showname = m.showname;
  if (!profile) return info;
  info.roles = profile->roles;
  info.email = profile->email;
  info.fullname = profile->fullname;
  info.personmsg = profile->personmsg;
  info.moreinfo = profile->moreinfo;
  info.online = profile->online;
  info.status = profile->status;
  info.regist_time = profile->regist_time;
  info.login_time = profile->login_time;
  info.msgrsvr_id = profile->msgrsvr_id;
  info.entry_addr = profile->entry_addr;
  return info;
}

}  // namespace

int DirectoryServer::AddGroup(GroupInfoT<IData> group) {
  std::lock_guard<std::mutex> lock(mutex_);
  return AddGroupLocked(std::move(group));
}

void DirectoryServer::AddGroupMember(int group_id, int user_id, const std::wstring& showname,
                                     int group_role) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (DirectoryMember* known = FindMember(group_id, user_id)) {
    known->showname = showname;
    known->group_role = group_role;
    return;
  }
  members_.push_back(DirectoryMember{group_id, user_id, group_role, 0, showname});
}

std::vector<GroupInfoT<IData>> DirectoryServer::Groups() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return groups_;
}

std::vector<GroupMemberInfoT<IData>> DirectoryServer::GroupMembers(int group_id) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return MembersLocked(group_id);
}

int DirectoryServer::AddGroupLocked(GroupInfoT<IData> group) {
  if (group.group_id < 1) {
    int highest = 1000;
    for (const auto& g : groups_) highest = std::max(highest, g.group_id);
    group.group_id = highest + 1;
  }
  groups_.push_back(group);
  return group.group_id;
}

GroupInfoT<IData>* DirectoryServer::FindGroup(int group_id) {
  for (auto& g : groups_) {
    if (g.group_id == group_id) return &g;
  }
  return nullptr;
}

DirectoryMember* DirectoryServer::FindMember(int group_id, int user_id) {
  for (DirectoryMember& m : members_) {
    if (m.group_id == group_id && m.user_id == user_id) return &m;
  }
  return nullptr;
}

bool DirectoryServer::IsMember(int group_id, int user_id) const {
  return std::any_of(members_.begin(), members_.end(), [&](const DirectoryMember& m) {
    return m.group_id == group_id && m.user_id == user_id;
  });
}

std::vector<GroupMemberInfoT<IData>> DirectoryServer::MembersLocked(int group_id) const {
  std::vector<GroupMemberInfoT<IData>> list;
  for (const DirectoryMember& m : members_) {
    if (m.group_id != group_id) continue;
    const DirectoryUser* user = FindUser(m.user_id);
    list.push_back(MemberRecord(m, user ? &user->profile : nullptr));
  }
  return list;
}

void DirectoryServer::InstallGroupHandlers() {
  // An unknown group comes back as the empty record.
  HandleLocked<GetGroupT<RootData>>([this](GetGroupT<RootData>& r) {
    const GroupInfoT<IData>* group = FindGroup(r.group_id);
    r.info = group ? *group : GroupInfoT<IData>();
  });
  HandleLocked<GetGroupMembersT<RootData>>(
      [this](GetGroupMembersT<RootData>& r) { r.members = MembersLocked(r.key); });
  HandleLocked<GetGroupsByUserT<RootData>>([this](GetGroupsByUserT<RootData>& r) {
    r.groups.clear();
    for (const auto& g : groups_) {
      if (IsMember(g.group_id, r.user)) r.groups.push_back(g);
    }
  });
  // Every member of every group the user belongs to.
  HandleLocked<GetGroupMembersByUserT<RootData>>([this](GetGroupMembersByUserT<RootData>& r) {
    r.members.clear();
    for (const auto& g : groups_) {
      if (!IsMember(g.group_id, r.key)) continue;
      const auto members = MembersLocked(g.group_id);
      r.members.insert(r.members.end(), members.begin(), members.end());
    }
  });
  HandleLocked<NewGroupT<RootData>>([this](NewGroupT<RootData>& r) {
    GroupInfoT<IData> group;
    group.group_name = r.group_name;
    group.kind = r.kind;
    group.group_descp = r.group_descp;
    group.number1 = r.number1;
    group.number2 = r.number2;
    r.group_id = AddGroupLocked(group);
    if (r.owner_id > 0) members_.push_back(DirectoryMember{r.group_id, r.owner_id, 0, 0, L""});
  });
  HandleLocked<SetGroupT<RootData>>([this](SetGroupT<RootData>& r) {
    GroupInfoT<IData>* group = FindGroup(r.group_id);
    r.result = group ? 1 : 0;
    if (!group) return;
    group->group_name = r.group_name;
    group->kind = r.kind;
    group->group_descp = r.group_descp;
    group->group_flags = r.group_flags;
    group->number1 = r.number;
  });
  // Only known users join existing groups, once.
  HandleLocked<AppendGroupMemberT<RootData>>([this](AppendGroupMemberT<RootData>& r) {
    const bool adding = FindGroup(r.group_id) && FindUser(r.user_id) &&
                        !IsMember(r.group_id, r.user_id);
    if (adding) {
      members_.push_back(DirectoryMember{r.group_id, r.user_id, r.group_role, r.flags, r.showname});
    }
    r.result = adding ? 1 : 0;
  });
  HandleLocked<ModifyGroupMemberT<RootData>>([this](ModifyGroupMemberT<RootData>& r) {
    DirectoryMember* member = FindMember(r.group_id, r.user_id);
    r.result = member ? 1 : 0;
    if (member) *member = DirectoryMember{r.group_id, r.user_id, r.group_role, r.flags, r.showname};
  });
  HandleLocked<DeleteGroupMemberT<RootData>>([this](DeleteGroupMemberT<RootData>& r) {
    const auto removed = std::remove_if(members_.begin(), members_.end(), [&](const auto& m) {
      return m.group_id == r.group_id && m.user_id == r.user_id;
    });
    r.result = removed != members_.end() ? 1 : 0;
    members_.erase(removed, members_.end());
  });
}

}  // namespace TestServers
