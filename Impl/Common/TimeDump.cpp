#include "Common/TimeDump.h"

#include <cstdarg>
#include <cwchar>

#include "Common/LogHelper.h"
#include "Platform/kernel/Clock.h"

std::wstring FormatDuration(DWORD ms) {
  const DWORD hours = ms / 3600000;
  const DWORD totalMinutes = ms / 60000;
  const int m = static_cast<int>(totalMinutes % 60);
  const int s = static_cast<int>(ms / 1000 % 60);
  const int r = static_cast<int>(ms % 1000);
  wchar_t text[64];
  if (hours > 0)
    swprintf(text, 64, L"%02dh:%02dm:%02ds:%03dms", static_cast<int>(hours), m, s, r);
  else if (totalMinutes > 0)
    swprintf(text, 64, L"%02dm:%02ds:%03dms", m, s, r);
  else
    swprintf(text, 64, L"%02ds::%03dms", s, r);
  return text;
}

CFuncTimeout::CFuncTimeout(const wchar_t* function) : function_(function ? function : L""), start_(GetTickCount()) {}

CFuncTimeout::~CFuncTimeout() {
  const DWORD elapsed = GetTickCount() - start_;
  if (elapsed <= kScopeReportMs) return;
  DebugPrintf(L"Func:%ls timeoute:%ls\r\n", function_.c_str(), FormatDuration(elapsed).c_str());
}

CTimeDump::CTimeDump(const wchar_t* function, const wchar_t* format, ...)
    : function_(function ? function : L""), start_(GetTickCount()) {
  wchar_t text[kLogTextChars + 1];
  va_list args;
  va_start(args, format);
  FormatLogText(text, format, args);
  va_end(args);
  message_ = text;
}

CTimeDump::~CTimeDump() {
  const DWORD elapsed = GetTickCount() - start_;
  if (elapsed <= kScopeReportMs) return;
  DebugPrintf(L"---DUMP---Func:%ls Message:%ls time:%ls\r\n", function_.c_str(), message_.c_str(),
              FormatDuration(elapsed).c_str());
}
