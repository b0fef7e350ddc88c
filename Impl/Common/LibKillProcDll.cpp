#include "Common/LibKillProcDll.h"

CLibKillProcDll::CLibKillProcDll()
    : CDllProxyImpl(L"KillProcDll.dll"),
      findProc_(GetProcAs<ByNameFn>("findproc_by_name")),
      killProc_(GetProcAs<ByNameFn>("killproc_by_name")) {}

int CLibKillProcDll::FindProcByName(const char* name) { return findProc_ && name ? findProc_(name) : 0; }

int CLibKillProcDll::KillProcByName(const char* name) { return killProc_ && name ? killProc_(name) : 0; }
