// Directory-server requests about groups and their members.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Tessel/net/RootData.h"
#include "Tessel/net/RootMessagesItems.h"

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

template <class Base>
class NewGroupT : public SmartData::Record<NewGroupT<Base>, Base> {
 public:
  static constexpr int kType = 7507;
  static constexpr const wchar_t* kName = L"NewGroup";
  std::wstring group_name;
  int16_t value1 = 0;
  std::wstring group_descp;
  int32_t value2 = 0;
  int32_t value3 = 0;
  int32_t value4 = 0;
  int32_t value5 = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.group_name);
    v(s.value1);
    v(s.group_descp);
    v(s.value2);
    v(s.value3);
    v(s.value4);
    v(s.value5);
  }
};

// Sent after GetGroup with the new name and description.
template <class Base>
class SetGroupT : public SmartData::Record<SetGroupT<Base>, Base> {
 public:
  static constexpr int kType = 7508;
  static constexpr const wchar_t* kName = L"SetGroup";
  int32_t group_id = 0;
  std::wstring group_name;
  int16_t value1 = 0;
  std::wstring group_descp;
  int32_t value2 = 0;
  int32_t value3 = 0;
  uint8_t value4 = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.group_id);
    v(s.group_name);
    v(s.value1);
    v(s.group_descp);
    v(s.value2);
    v(s.value3);
    v(s.value4);
  }
};

// Joining (7509) or changing (7510) a membership; the two ints are the caller's.
template <class Base, int Type>
class GroupMemberChangeT : public SmartData::Record<GroupMemberChangeT<Base, Type>, Base> {
 public:
  static constexpr int kType = Type;
  static constexpr const wchar_t* kName =
      Type == 7509 ? L"AppendGroupMember" : L"ModifyGroupMember";
  int32_t group_id = 0;
  int32_t user_id = 0;
  std::wstring showname;  // the member's display name in the group
  int32_t value1 = 0;
  int32_t value2 = 0;
  uint8_t value3 = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.group_id);
    v(s.user_id);
    v(s.showname);
    v(s.value1);
    v(s.value2);
    v(s.value3);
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
  uint8_t value1 = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.group_id);
    v(s.user_id);
    v(s.value1);
  }
};

}  // namespace ROOT
