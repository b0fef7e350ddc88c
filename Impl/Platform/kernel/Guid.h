// New GUIDs (random, version 4): CoCreateGuid lives with the other OLE helpers.
#pragma once

#include "Platform/kernel/OleAuto.h"
