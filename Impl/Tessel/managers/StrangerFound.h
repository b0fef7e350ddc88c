// The event a stranger's look-up ends with, queued for the messenger manager by the task that
// asked the directory. A number of the client's own events that nothing else takes.
#pragma once

#include <cstdint>

#include "Tessel/core/events/UiData.h"
#include "Tessel/net/codec/SmartFields.h"

namespace UI {

template <class Base>
class StrangerFoundT : public SmartData::Record<StrangerFoundT<Base>, Base> {
 public:
  static constexpr int kType = 8690;
  static constexpr const wchar_t* kName = L"StrangerFound";
  int32_t user_id = 0;  // the sender looked up
  template <class S, class V>
  static void Fields(S& s, V& v) { v(s.user_id); }
};

}  // namespace UI
