// Inside the common controls: the progress bar's class, registered by InitCommonControlsEx.
#pragma once

#include "Platform/comctl/CommCtrl.h"

namespace Platform {

ATOM RegisterProgressClass();

}  // namespace Platform
