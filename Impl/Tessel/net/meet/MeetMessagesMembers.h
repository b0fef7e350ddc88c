// Meeting records of the member list, the microphones, the chair and the link's own upkeep
// (7201-7213). Requests the client sends carry the user concerned; the state it shows comes back
// in MemberJoinAck and MeetChanged.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Tessel/net/meet/MeetData.h"
#include "Tessel/net/codec/SmartFields.h"

namespace MEET {

// One member of the meeting; nested in MemberJoin and MemberJoinAck, also a message of its own.
template <class Base>
class MeetMemberT : public SmartData::Record<MeetMemberT<Base>, Base> {
 public:
  static constexpr int kType = 7201;
  static constexpr const wchar_t* kName = L"MeetMember";
  int32_t user_id = 0;
  int16_t role = 0;      // 2 assistant, 3 master, anything else an ordinary member
  int32_t mic_slot = 0;  // index among the microphone holders, -1 when holding none
  std::wstring name;     // display name
  int32_t roles = 0;     // the roles number of the user's directory record
  std::wstring account;
  std::wstring profile_text;
  std::wstring address;  // the member client's address, "a.b.c.d:port"
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.user_id);
    v(s.role);
    v(s.mic_slot);
    v(s.name);
    v(s.roles);
    v(s.account);
    v(s.profile_text);
    v(s.address);
  }
};

// The member's fields stand right after the header, with no count in front of them.
template <class Base>
class MemberJoinT : public SmartData::Record<MemberJoinT<Base>, Base> {
 public:
  static constexpr int kType = 7202;
  static constexpr const wchar_t* kName = L"MemberJoin";
  MeetMemberT<SmartData::IData> member;
  template <class S, class V>
  static void Fields(S& s, V& v) { v(s.member); }
};

template <class Base>
class MemberJoinAckT : public SmartData::Record<MemberJoinAckT<Base>, Base> {
 public:
  static constexpr int kType = 7203;
  static constexpr const wchar_t* kName = L"MemberJoinAck";
  int32_t chairman = 0;
  int32_t mic_count = 0;
  int32_t meet_mode = 0;
  std::vector<MeetMemberT<SmartData::IData>> members;  // everybody present
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.chairman);
    v(s.mic_count);
    v(s.meet_mode);
    v(s.members);
  }
};

// The member who leaves is the header's sender.
template <class Base>
class MemberLeaveT : public SmartData::Record<MemberLeaveT<Base>, Base> {
 public:
  static constexpr int kType = 7204;
  static constexpr const wchar_t* kName = L"MemberLeave";
};

// TryforMic, GiveupMic and SetChairman name the user they are about.
template <class Derived, class Base>
class UserRequest : public SmartData::Record<Derived, Base> {
 public:
  int32_t user_id = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) { v(s.user_id); }
};

template <class Base>
class TryforMicT : public UserRequest<TryforMicT<Base>, Base> {
 public:
  static constexpr int kType = 7205;
  static constexpr const wchar_t* kName = L"TryforMic";
};

template <class Base>
class GiveupMicT : public UserRequest<GiveupMicT<Base>, Base> {
 public:
  static constexpr int kType = 7206;
  static constexpr const wchar_t* kName = L"GiveupMic";
};

template <class Base>
class SetChairmanT : public UserRequest<SetChairmanT<Base>, Base> {
 public:
  static constexpr int kType = 7207;
  static constexpr const wchar_t* kName = L"SetChairman";
};

template <class Base>
class SetMicCountT : public SmartData::Record<SetMicCountT<Base>, Base> {
 public:
  static constexpr int kType = 7208;
  static constexpr const wchar_t* kName = L"SetMicCount";
  int32_t mic_count = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) { v(s.mic_count); }
};

template <class Base>
class SetMeetModeT : public SmartData::Record<SetMeetModeT<Base>, Base> {
 public:
  static constexpr int kType = 7209;
  static constexpr const wchar_t* kName = L"SetMeetMode";
  int32_t meet_mode = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) { v(s.meet_mode); }
};

template <class Base>
class MeetChangedT : public SmartData::Record<MeetChangedT<Base>, Base> {
 public:
  static constexpr int kType = 7210;
  static constexpr const wchar_t* kName = L"MeetChanged";
  int32_t chairman = 0;
  int32_t mic_count = 0;
  int32_t meet_mode = 0;
  std::vector<int32_t> mic_holders;  // users in slot order: a holder's slot is its index here
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.chairman);
    v(s.mic_count);
    v(s.meet_mode);
    v(s.mic_holders);
  }
};

template <class Base>
class HeartBeatT : public SmartData::Record<HeartBeatT<Base>, Base> {
 public:
  static constexpr int kType = 7211;
  static constexpr const wchar_t* kName = L"HeartBeat";
};

// Addressed to the chairman through the header's extra.
template <class Base>
class ApplyChairmanT : public SmartData::Record<ApplyChairmanT<Base>, Base> {
 public:
  static constexpr int kType = 7212;
  static constexpr const wchar_t* kName = L"ApplyChairman";
};

template <class Base>
class ForceLeaveT : public SmartData::Record<ForceLeaveT<Base>, Base> {
 public:
  static constexpr int kType = 7213;
  static constexpr const wchar_t* kName = L"ForceLeave";
  int32_t user_id = 0;
  std::wstring reason;  // the sender's text, or its own name when it gave none
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.user_id);
    v(s.reason);
  }
};

}  // namespace MEET
