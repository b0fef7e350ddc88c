// Directory-server requests about accounts, profiles, server entries and configuration. Each is
// sent and answered as one object: the reply overwrites the request's fields.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Tessel/net/root/RootData.h"
#include "Tessel/net/root/RootMessagesItems.h"

namespace ROOT {

template <class Base>
class GetConfigurationT : public SmartData::Record<GetConfigurationT<Base>, Base> {
 public:
  static constexpr int kType = 7401;
  static constexpr const wchar_t* kName = L"GetConfiguration";
  std::wstring name;
  std::wstring value;  // reply
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.name);
    v(s.value);
  }
};

// A new number for a server kind ("CAST", "STUN"); 0 in the reply is a failure.
template <class Base>
class SequenceT : public SmartData::Record<SequenceT<Base>, Base> {
 public:
  static constexpr int kType = 7402;
  static constexpr const wchar_t* kName = L"Sequence";
  std::wstring name;
  std::wstring name2;  // "CMCU" or "MMCU" for an invitation
  int32_t number = 0;  // reply
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.name);
    v(s.name2);
    v(s.number);
  }
};

template <class Base>
class NewUserT : public SmartData::Record<NewUserT<Base>, Base> {
 public:
  static constexpr int kType = 7403;
  static constexpr const wchar_t* kName = L"NewUser";
  std::wstring email;
  std::wstring password;
  std::wstring fullname;
  std::wstring value1;
  int32_t value2 = 0;
  int16_t value3 = 0;
  uint8_t created = 0;  // set by the server when it made the account
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.email);
    v(s.password);
    v(s.fullname);
    v(s.value1);
    v(s.value2);
    v(s.value3);
    v(s.created);
  }
};

template <class Base>
class AuthUserT : public SmartData::Record<AuthUserT<Base>, Base> {
 public:
  static constexpr int kType = 7404;
  static constexpr const wchar_t* kName = L"AuthUser";
  std::wstring account;
  std::wstring password;  // the MD5 text of the password
  int32_t user = 0;       // reply: 1 or more when the login is accepted
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.account);
    v(s.password);
    v(s.user);
  }
};

template <class Base>
class ChangeUserInfoT : public SmartData::Record<ChangeUserInfoT<Base>, Base> {
 public:
  static constexpr int kType = 7405;
  static constexpr const wchar_t* kName = L"ChangeUserInfo";
  int32_t user = 0;
  std::wstring value1;
  std::wstring value2;
  int32_t value3 = 0;
  int16_t value4 = 0;
  uint8_t value5 = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.user);
    v(s.value1);
    v(s.value2);
    v(s.value3);
    v(s.value4);
    v(s.value5);
  }
};

template <class Base>
class GetSvrEntrysT : public SmartData::Record<GetSvrEntrysT<Base>, Base> {
 public:
  static constexpr int kType = 7410;
  static constexpr const wchar_t* kName = L"GetSvrEntrys";
  std::wstring value1;
  std::wstring value2;
  std::vector<SvrEntryT<SmartData::IData>> entries;  // reply
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.value1);
    v(s.value2);
    v(s.entries);
  }
};

// A user's profile looked up by email.
template <class Base>
class FindUser3T : public SmartData::Record<FindUser3T<Base>, Base> {
 public:
  static constexpr int kType = 7435;
  static constexpr const wchar_t* kName = L"FindUser3";
  std::wstring email;  // the key
  int32_t user_id = 0;
  std::wstring email_addr;
  std::wstring mobile;
  std::wstring inner_id;
  std::wstring fullname;
  std::wstring realname;
  std::wstring personmsg;
  std::wstring moreinfo;
  int32_t flags = 0;
  uint8_t online = 0;
  int16_t status = 0;
  double regist_time = 0;  // OLE dates
  double login_time = 0;
  int32_t msgrsvr_id = 0;
  std::wstring entry_addr;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.email);
    v(s.user_id);
    v(s.email_addr);
    v(s.mobile);
    v(s.inner_id);
    v(s.fullname);
    v(s.realname);
    v(s.personmsg);
    v(s.moreinfo);
    v(s.flags);
    v(s.online);
    v(s.status);
    v(s.regist_time);
    v(s.login_time);
    v(s.msgrsvr_id);
    v(s.entry_addr);
  }
};

// A user's profile looked up by number; also the result of a login (user_id 0: it failed).
template <class Base>
class GetUser3T : public SmartData::Record<GetUser3T<Base>, Base> {
 public:
  static constexpr int kType = 7436;
  static constexpr const wchar_t* kName = L"GetUser3";
  int32_t user_id = 0;  // the key
  std::wstring email;
  std::wstring email_addr;
  std::wstring mobile;
  std::wstring inner_id;
  std::wstring fullname;
  std::wstring realname;
  std::wstring personmsg;
  std::wstring moreinfo;
  int32_t flags = 0;
  int32_t roles = 0;  // 1 administrator, 2 teacher, 3 VIP member
  uint8_t online = 0;
  int16_t status = 0;
  double regist_time = 0;  // OLE dates
  double login_time = 0;
  int32_t msgrsvr_id = 0;
  std::wstring entry_addr;
  std::wstring value1;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.user_id);
    v(s.email);
    v(s.email_addr);
    v(s.mobile);
    v(s.inner_id);
    v(s.fullname);
    v(s.realname);
    v(s.personmsg);
    v(s.moreinfo);
    v(s.flags);
    v(s.roles);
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
