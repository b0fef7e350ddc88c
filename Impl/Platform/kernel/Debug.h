// The debugger output sink: standard error.
#pragma once

#include "Platform/kernel/WinTypes.h"

void OutputDebugStringW(LPCWSTR text);
void OutputDebugStringA(LPCSTR text);
