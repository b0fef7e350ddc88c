// Directory-server requests about groups and their members.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Tessel/net/root/RootData.h"
#include "Tessel/net/root/RootMessagesItems.h"

namespace ROOT {

template <class Base>
class GetGroupT : public SmartData::Record<GetGroupT<Base>, Base> {
 public:
  static constexpr int kType = 7503;
  static constexpr const wchar_t* kName = L"GetGroup";
  int32_t group_id = 0;
  GroupInfoT<SmartData::IData> info;  // reply
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.group_id);
    v(s.info);
  }
};

// The members of one group (7504) or every membership of one user (7506).
template <class Base, int Type>
class GroupMembersT : public SmartData::Record<GroupMembersT<Base, Type>, Base> {
 public:
  static constexpr int kType = Type;
  static constexpr const wchar_t* kName =
      Type == 7504 ? L"GetGroupMembers" : L"GetGroupMembersByUser";
  int32_t key = 0;  // the group for 7504, the user for 7506
  std::vector<GroupMemberInfoT<SmartData::IData>> members;  // reply
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.key);
    v(s.members);
  }
};

template <class Base>
using GetGroupMembersT = GroupMembersT<Base, 7504>;
template <class Base>
using GetGroupMembersByUserT = GroupMembersT<Base, 7506>;

template <class Base>
class GetGroupsByUserT : public SmartData::Record<GetGroupsByUserT<Base>, Base> {
 public:
  static constexpr int kType = 7505;
  static constexpr const wchar_t* kName = L"GetGroupsByUser";
  int32_t user = 0;
  std::vector<GroupInfoT<SmartData::IData>> groups;  // reply
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.user);
    v(s.groups);
  }
};

// The kind and the two numbers become those of the new group's record (GroupInfo), and the
// owner its first member.
template <class Base>
class NewGroupT : public SmartData::Record<NewGroupT<Base>, Base> {
 public:
  static constexpr int kType = 7507;
  static constexpr const wchar_t* kName = L"NewGroup";
  std::wstring group_name;
  int16_t kind = 0;
  std::wstring group_descp;
  int32_t number1 = 0;
  int32_t number2 = 0;
  int32_t owner_id = 0;
  int32_t group_id = 0;  // reply: the new group, 0 when none was made
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.group_name);
    v(s.kind);
    v(s.group_descp);
    v(s.number1);
    v(s.number2);
    v(s.owner_id);
    v(s.group_id);
  }
};

// Sent after GetGroup with the new name and description; kind, flags and number are copied from
// the fetched group (its number is the first one after the flags).
template <class Base>
class SetGroupT : public SmartData::Record<SetGroupT<Base>, Base> {
 public:
  static constexpr int kType = 7508;
  static constexpr const wchar_t* kName = L"SetGroup";
  int32_t group_id = 0;
  std::wstring group_name;
  int16_t kind = 0;
  std::wstring group_descp;
  int32_t group_flags = 0;
  int32_t number = 0;
  uint8_t result = 0;  // reply: non-zero when the group was changed
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.group_id);
    v(s.group_name);
    v(s.kind);
    v(s.group_descp);
    v(s.group_flags);
    v(s.number);
    v(s.result);
  }
};

// Joining (7509) or changing (7510) a membership; role and flags are the caller's (the client
// sends a member's settings in the flags).
template <class Base, int Type>
class GroupMemberChangeT : public SmartData::Record<GroupMemberChangeT<Base, Type>, Base> {
 public:
  static constexpr int kType = Type;
  static constexpr const wchar_t* kName =
      Type == 7509 ? L"AppendGroupMember" : L"ModifyGroupMember";
  int32_t group_id = 0;
  int32_t user_id = 0;
  std::wstring showname;  // the member's display name in the group
  int32_t group_role = 0;
  int32_t flags = 0;
  uint8_t result = 0;  // reply: non-zero when the member was added or changed
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.group_id);
    v(s.user_id);
    v(s.showname);
    v(s.group_role);
    v(s.flags);
    v(s.result);
  }
};

template <class Base>
using AppendGroupMemberT = GroupMemberChangeT<Base, 7509>;
template <class Base>
using ModifyGroupMemberT = GroupMemberChangeT<Base, 7510>;

template <class Base>
class DeleteGroupMemberT : public SmartData::Record<DeleteGroupMemberT<Base>, Base> {
 public:
  static constexpr int kType = 7511;
  static constexpr const wchar_t* kName = L"DeleteGroupMember";
  int32_t group_id = 0;
  int32_t user_id = 0;
  uint8_t result = 0;  // reply: non-zero when the member was removed
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.group_id);
    v(s.user_id);
    v(s.result);
  }
};

}  // namespace ROOT
