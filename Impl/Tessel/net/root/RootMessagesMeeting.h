// Directory-server requests about meetings and their saved contexts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Tessel/net/root/RootData.h"
#include "Tessel/net/codec/SmartFields.h"

namespace ROOT {

// Among its texts are the meeting's name and a server-entry text such as
// "<R><Entry server_id="%d" /></R>"; the reply carries the new meeting's number.
// Creates a meeting: the reply carries the new meeting's number. The server entry is an XML text
// such as "<R><Entry server_id="%d" /></R>".
template <class Base>
class NewMeetingT : public SmartData::Record<NewMeetingT<Base>, Base> {
 public:
  static constexpr int kType = 7451;
  static constexpr const wchar_t* kName = L"NewMeeting";
  std::wstring text1;
  std::wstring name;
  int16_t kind = 0;  // 1 class meeting, 17 private meeting of two users
  std::wstring creator;
  std::wstring text4;
  std::wstring text5;
  int32_t number1 = 0;
  int32_t number2 = 0;
  std::wstring server_entry;
  int32_t meet_id = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.text1);
    v(s.name);
    v(s.kind);
    v(s.creator);
    v(s.text4);
    v(s.text5);
    v(s.number1);
    v(s.number2);
    v(s.server_entry);
    v(s.meet_id);
  }
};

// A meeting as the directory knows it. The lists are "|"-separated user ids or accounts; the
// first master is the meeting's master, the others its assistants.
template <class Base>
class GetMeetingT : public SmartData::Record<GetMeetingT<Base>, Base> {
 public:
  static constexpr int kType = 7452;
  static constexpr const wchar_t* kName = L"GetMeeting";
  int32_t meet_id = 0;
  int32_t result = 0;  // above 0 found, 0 failure, below 0 access denied
  std::wstring text1;
  std::wstring name;
  int16_t kind = 0;
  std::wstring masters;
  std::wstring members;
  std::wstring denied;
  int32_t number1 = 0;
  int32_t number2 = 0;
  std::wstring server_entry;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.meet_id);
    v(s.result);
    v(s.text1);
    v(s.name);
    v(s.kind);
    v(s.masters);
    v(s.members);
    v(s.denied);
    v(s.number1);
    v(s.number2);
    v(s.server_entry);
  }
};

template <class Base>
class AddMeetingDenyT : public SmartData::Record<AddMeetingDenyT<Base>, Base> {
 public:
  static constexpr int kType = 7453;
  static constexpr const wchar_t* kName = L"AddMeetingDeny";
  int32_t value1 = 0;
  int32_t value2 = 0;
  uint8_t value3 = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.value1);
    v(s.value2);
    v(s.value3);
  }
};

// Stores (7454) or fetches (7455) a meeting's saved context, a zip file.
template <class Base, int Type>
class MeetContextT : public SmartData::Record<MeetContextT<Base, Type>, Base> {
 public:
  static constexpr int kType = Type;
  static constexpr const wchar_t* kName = Type == 7454 ? L"StoreMeetContext" : L"LoadMeetContext";
  int32_t meeting = 0;
  std::vector<uint8_t> context;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.meeting);
    v(s.context);
  }
};

template <class Base>
using StoreMeetContextT = MeetContextT<Base, 7454>;
template <class Base>
using LoadMeetContextT = MeetContextT<Base, 7455>;

}  // namespace ROOT
