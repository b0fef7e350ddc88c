// The event that tells the meeting window its meeting-server link failed or delivered nothing.
// The meeting client makes it below the core, so it is defined here and the core's event list
// includes it.
#pragma once

#include "Tessel/net/codec/SmartFields.h"

namespace UI {

// Sent by the meeting client itself, so used on SmartData::IData.
template <class Base>
class MeetNetErrorT : public SmartData::Record<MeetNetErrorT<Base>, Base> {
 public:
  static constexpr int kType = 8703;
  static constexpr const wchar_t* kName = L"MeetNetError";
};

}  // namespace UI
