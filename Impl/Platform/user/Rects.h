// Rectangle helpers: left and top inside, right and bottom outside.
#pragma once

#include "Platform/user/UserTypes.h"

BOOL PtInRect(const RECT* rect, POINT point);
