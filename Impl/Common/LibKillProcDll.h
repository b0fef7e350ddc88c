// The outside process-ending library ("KillProcDll.dll"), bound at run time: it finds and ends
// running programs by executable name. Without the library or an export nothing is found and
// nothing ended.
#pragma once

#include "Common/DllProxy.h"

class CLibKillProcDll : public CDllProxyImpl {
 public:
  CLibKillProcDll();
  // 1 when a process of that executable name runs; 0 otherwise or without the export.
  int FindProcByName(const char* name);
  // The library's answer; 0 without the export.
  int KillProcByName(const char* name);

 private:
  typedef int (*ByNameFn)(const char*);
  ByNameFn findProc_;
  ByNameFn killProc_;
};
