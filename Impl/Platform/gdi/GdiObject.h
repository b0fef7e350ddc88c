// Inside the gdi area: what every object that DeleteObject accepts is.
#pragma once

#include "Platform/kernel/Handles.h"

namespace Platform {

class GdiObject : public KernelObject {};

}  // namespace Platform
