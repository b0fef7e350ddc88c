// Scope timers: constructed at the start of a scope, they report to the debugger output when the
// scope took more than 100 seconds (on the 32-bit tick count, so a wrap is measured right).
#pragma once

#include <string>

#include "Platform/kernel/WinTypes.h"

// "01h:02m:05s:000ms", "01m:01s:005ms", or "00s::999ms" below a minute.
std::wstring FormatDuration(DWORD milliseconds);

class CFuncTimeout {
 public:
  explicit CFuncTimeout(const wchar_t* function);
  ~CFuncTimeout();
  CFuncTimeout(const CFuncTimeout&) = delete;
  CFuncTimeout& operator=(const CFuncTimeout&) = delete;

 private:
  std::wstring function_;
  DWORD start_;
};

class CTimeDump {
 public:
  // The message is formatted at once, into at most 1023 characters.
  CTimeDump(const wchar_t* function, const wchar_t* format, ...);
  ~CTimeDump();
  CTimeDump(const CTimeDump&) = delete;
  CTimeDump& operator=(const CTimeDump&) = delete;

 private:
  std::wstring function_;
  std::wstring message_;
  DWORD start_;
};

// Longer than this many milliseconds is reported.
const DWORD kScopeReportMs = 100000;
