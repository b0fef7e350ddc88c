// Directory-server records that travel only inside others: the elements of the reply lists and
// the nested group record. Unnamed fields carry neutral names (value1...); the server gives them
// their meaning and the client passes them on as they came.
#pragma once

#include <cstdint>
#include <string>

#include "Tessel/net/codec/SmartFields.h"

namespace ROOT {

template <class Base>
class SvrEntryT : public SmartData::Record<SvrEntryT<Base>, Base> {
 public:
  static constexpr int kType = 7409;
  static constexpr const wchar_t* kName = L"SvrEntry";
  std::wstring entry_addr;  // "%s:%d"
  std::wstring entry_type;  // "MSGR", "TRAN", "STUN"...
  int32_t server_id = 0;
  int16_t isp_id = 0;
  int32_t value1 = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.entry_addr);
    v(s.entry_type);
    v(s.server_id);
    v(s.isp_id);
    v(s.value1);
  }
};

template <class Base>
class FriendT : public SmartData::Record<FriendT<Base>, Base> {
 public:
  static constexpr int kType = 7412;
  static constexpr const wchar_t* kName = L"Friend";
  int32_t friend_id = 0;
  std::wstring nickname;
  int32_t flags = 0;
  int32_t roles = 0;
  int32_t symbol = 0;
  int32_t mirror = 0;
  std::wstring cataname;
  std::wstring email;
  std::wstring fullname;
  std::wstring personmsg;
  std::wstring moreinfo;
  uint8_t online = 0;
  int16_t status = 0;
  double regist_time = 0;  // OLE dates
  double login_time = 0;
  int32_t msgrsvr_id = 0;
  std::wstring entry_addr;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.friend_id);
    v(s.nickname);
    v(s.flags);
    v(s.roles);
    v(s.symbol);
    v(s.mirror);
    v(s.cataname);
    v(s.email);
    v(s.fullname);
    v(s.personmsg);
    v(s.moreinfo);
    v(s.online);
    v(s.status);
    v(s.regist_time);
    v(s.login_time);
    v(s.msgrsvr_id);
    v(s.entry_addr);
  }
};

template <class Base>
class MessageT : public SmartData::Record<MessageT<Base>, Base> {
 public:
  static constexpr int kType = 7418;
  static constexpr const wchar_t* kName = L"Message";
  int32_t value1 = 0;
  int16_t msg_tp = 0;  // 3 chat, 4 group message, 7 friend-request note
  int32_t value2 = 0;
  int32_t from_id = 0;
  int32_t to_id = 0;        // a user or a group
  std::wstring context;     // the message body XML
  double msg_time = 0;      // OLE date
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.value1);
    v(s.msg_tp);
    v(s.value2);
    v(s.from_id);
    v(s.to_id);
    v(s.context);
    v(s.msg_time);
  }
};

template <class Base>
class MessagesCountT : public SmartData::Record<MessagesCountT<Base>, Base> {
 public:
  static constexpr int kType = 7432;
  static constexpr const wchar_t* kName = L"MessagesCount";
  int32_t peer = 0;  // a friend or a group
  int32_t count = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.peer);
    v(s.count);
  }
};

template <class Base>
class GroupInfoT : public SmartData::Record<GroupInfoT<Base>, Base> {
 public:
  static constexpr int kType = 7501;
  static constexpr const wchar_t* kName = L"GroupInfo";
  int32_t group_id = 0;
  std::wstring group_name;
  int16_t kind = 0;
  std::wstring group_descp;
  int32_t group_flags = 0;
  int32_t number1 = 0;  // kind and numbers as the group was made with (NewGroup)
  int32_t number2 = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.group_id);
    v(s.group_name);
    v(s.kind);
    v(s.group_descp);
    v(s.group_flags);
    v(s.number1);
    v(s.number2);
  }
};

template <class Base>
class GroupMemberInfoT : public SmartData::Record<GroupMemberInfoT<Base>, Base> {
 public:
  static constexpr int kType = 7502;
  static constexpr const wchar_t* kName = L"GroupMemberInfo";
  int32_t group_id = 0;
  int32_t user_id = 0;
  int32_t group_role = 0;
  int32_t flags = 0;
  int32_t roles = 0;
  int32_t settings = 0;
  std::wstring email;
  std::wstring showname;
  std::wstring fullname;
  std::wstring personmsg;
  std::wstring moreinfo;
  uint8_t online = 0;
  int16_t status = 0;
  double regist_time = 0;  // OLE dates
  double login_time = 0;
  int32_t msgrsvr_id = 0;
  std::wstring entry_addr;
  int16_t value1 = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.group_id);
    v(s.user_id);
    v(s.group_role);
    v(s.flags);
    v(s.roles);
    v(s.settings);
    v(s.email);
    v(s.showname);
    v(s.fullname);
    v(s.personmsg);
    v(s.moreinfo);
    v(s.online);
    v(s.status);
    v(s.regist_time);
    v(s.login_time);
    v(s.msgrsvr_id);
    v(s.entry_addr);
    v(s.value1);
  }
};

}  // namespace ROOT
