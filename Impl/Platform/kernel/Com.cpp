#include "Platform/kernel/Com.h"

namespace {
thread_local int t_initialised = 0;
}

HRESULT CoInitializeEx(LPVOID, DWORD) { return t_initialised++ == 0 ? S_OK : S_FALSE; }

HRESULT CoInitialize(LPVOID reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }

void CoUninitialize() {
  if (t_initialised > 0) --t_initialised;
}
