// Directory-server replies on the user's organisation and information notices. The client asks
// for none of them; a server (or a task of a later client) that posts them gets them stored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Tessel/net/root/RootData.h"
#include "Tessel/net/codec/SmartFields.h"

namespace ROOT {

template <class Base>
class DepartmentInfoT : public SmartData::Record<DepartmentInfoT<Base>, Base> {
 public:
  static constexpr int kType = 7653;
  static constexpr const wchar_t* kName = L"DepartmentInfo";
  int32_t department_id = 0;
  int32_t parent_id = 0;  // 0 for a top-level department
  std::wstring department_name;
  std::wstring department_descp;
  int16_t department_tp = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.department_id);
    v(s.parent_id);
    v(s.department_name);
    v(s.department_descp);
    v(s.department_tp);
  }
};

template <class Base>
class DepartmentMemberInfoT : public SmartData::Record<DepartmentMemberInfoT<Base>, Base> {
 public:
  static constexpr int kType = 7654;
  static constexpr const wchar_t* kName = L"DepartmentMemberInfo";
  int32_t department_id = 0;
  int32_t user_id = 0;
  std::wstring email;
  std::wstring fullname;
  std::wstring personmsg;
  std::wstring username;
  std::wstring usertitle;
  std::wstring moreinfo;
  int32_t department_role = 0;
  int32_t flags = 0;
  int32_t roles = 0;
  uint8_t online = 0;
  int16_t status = 0;
  double regist_time = 0;  // OLE dates
  double login_time = 0;
  int32_t msgrsvr_id = 0;
  std::wstring entry_addr;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.department_id);
    v(s.user_id);
    v(s.email);
    v(s.fullname);
    v(s.personmsg);
    v(s.username);
    v(s.usertitle);
    v(s.moreinfo);
    v(s.department_role);
    v(s.flags);
    v(s.roles);
    v(s.online);
    v(s.status);
    v(s.regist_time);
    v(s.login_time);
    v(s.msgrsvr_id);
    v(s.entry_addr);
  }
};

template <class Base>
class InfoT : public SmartData::Record<InfoT<Base>, Base> {
 public:
  static constexpr int kType = 7427;
  static constexpr const wchar_t* kName = L"Info";
  int32_t info_id = 0;
  int32_t to_id = 0;    // the receiver
  int32_t info_tp = 0;  // negative: not shown to users
  std::wstring title;
  std::wstring text;
  std::wstring link;
  double create_time = 0;  // OLE dates
  double info_time = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.info_id);
    v(s.to_id);
    v(s.info_tp);
    v(s.title);
    v(s.text);
    v(s.link);
    v(s.create_time);
    v(s.info_time);
  }
};

template <class Base>
class GetDepartmentsByUserT : public SmartData::Record<GetDepartmentsByUserT<Base>, Base> {
 public:
  static constexpr int kType = 7655;
  static constexpr const wchar_t* kName = L"GetDepartmentsByUser";
  int32_t user = 0;
  std::vector<DepartmentInfoT<SmartData::IData>> departments;  // reply
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.user);
    v(s.departments);
  }
};

template <class Base>
class GetDepartmentMembersByUserT : public SmartData::Record<GetDepartmentMembersByUserT<Base>, Base> {
 public:
  static constexpr int kType = 7656;
  static constexpr const wchar_t* kName = L"GetDepartmentMembersByUser";
  int32_t user = 0;
  std::vector<DepartmentMemberInfoT<SmartData::IData>> members;  // reply
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.user);
    v(s.members);
  }
};

template <class Base>
class GetInfosT : public SmartData::Record<GetInfosT<Base>, Base> {
 public:
  static constexpr int kType = 7428;
  static constexpr const wchar_t* kName = L"GetInfos";
  int32_t user = 0;
  std::vector<InfoT<SmartData::IData>> infos;  // reply
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.user);
    v(s.infos);
  }
};

}  // namespace ROOT
