// What the invitation page hears back from the directory about the meeting of a whiteboard
// invitation, queued for the page's window. A number of the client's own events that nothing
// else takes.
#pragma once

#include <cstdint>
#include <string>

#include "Tessel/core/events/UiData.h"
#include "Tessel/net/codec/SmartFields.h"

namespace UI {

template <class Base>
class MeetingCheckedT : public SmartData::Record<MeetingCheckedT<Base>, Base> {
 public:
  static constexpr int kType = 8691;
  static constexpr const wchar_t* kName = L"MeetingChecked";
  int32_t meet_id = 0;
  int32_t found = 0;  // 1 when the directory holds the meeting
  int32_t kind = 0;
  std::wstring name;
  std::wstring creator;  // the first of the meeting's masters: an id or an account
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.meet_id);
    v(s.found);
    v(s.kind);
    v(s.name);
    v(s.creator);
  }
};

}  // namespace UI
