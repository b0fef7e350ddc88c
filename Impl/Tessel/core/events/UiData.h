// Base of the user-interface events: they stay inside the process, so they carry no header and
// have no codec.
#pragma once

#include "Tessel/net/codec/SmartData.h"

namespace UI {

class UiData : public SmartData::IData {};

}  // namespace UI
