// Directory-server requests about meetings and their saved contexts. The server names the
// meeting fields; the client fills and reads them in its meeting code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Tessel/net/RootData.h"
#include "Tessel/net/SmartFields.h"

namespace ROOT {

// Among its texts are the meeting's name and a server-entry text such as
// "<R><Entry server_id="%d" /></R>"; the reply carries the new meeting's number.
template <class Base>
class NewMeetingT : public SmartData::Record<NewMeetingT<Base>, Base> {
 public:
  static constexpr int kType = 7451;
  static constexpr const wchar_t* kName = L"NewMeeting";
  std::wstring value1;
  std::wstring value2;
  int16_t value3 = 0;
  std::wstring value4;
  std::wstring value5;
  std::wstring value6;
  int32_t value7 = 0;
  int32_t value8 = 0;
  std::wstring value9;
  int32_t value10 = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.value1);
    v(s.value2);
    v(s.value3);
    v(s.value4);
    v(s.value5);
    v(s.value6);
    v(s.value7);
    v(s.value8);
    v(s.value9);
    v(s.value10);
  }
};

template <class Base>
class GetMeetingT : public SmartData::Record<GetMeetingT<Base>, Base> {
 public:
  static constexpr int kType = 7452;
  static constexpr const wchar_t* kName = L"GetMeeting";
  int32_t value1 = 0;
  int32_t value2 = 0;
  std::wstring value3;
  std::wstring value4;
  int16_t value5 = 0;
  std::wstring value6;
  std::wstring value7;
  std::wstring value8;
  int32_t value9 = 0;
  int32_t value10 = 0;
  std::wstring value11;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.value1);
    v(s.value2);
    v(s.value3);
    v(s.value4);
    v(s.value5);
    v(s.value6);
    v(s.value7);
    v(s.value8);
    v(s.value9);
    v(s.value10);
    v(s.value11);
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
