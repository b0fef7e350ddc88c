// Tracewell, the log library: appends one line per record to the file named by InitialLog's
// parameter: local time, level, thread id, the function name and the text.
#include <cstdio>
#include <mutex>
#include <string>

#include "Common/LogLibrary.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Files.h"
#include "Platform/kernel/SystemInfo.h"
#include "Platform/kernel/Threads.h"

namespace {

std::mutex g_lock;
FILE* g_file = nullptr;

std::string Line(int level, const wchar_t* function, const wchar_t* text) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  char stamp[64];
  snprintf(stamp, sizeof stamp, "%04u-%02u-%02u %02u:%02u:%02u.%03u [%d] [%u] ", now.wYear, now.wMonth, now.wDay,
           now.wHour, now.wMinute, now.wSecond, now.wMilliseconds, level, GetCurrentThreadId());
  std::wstring body(text ? text : L"");
  // The client ends some records with a line break of its own; every record is one line here.
  while (!body.empty() && (body.back() == L'\n' || body.back() == L'\r')) body.pop_back();
  return stamp + Platform::WideToUtf8(function ? function : L"") + " " + Platform::WideToUtf8(body) + "\n";
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) BOOL InitialLog(const wchar_t* parameter) {
  std::lock_guard<std::mutex> guard(g_lock);
  if (g_file || !parameter || !*parameter) return FALSE;
  g_file = _wfopen(parameter, L"ab");
  return g_file ? TRUE : FALSE;
}

__attribute__((visibility("default"))) BOOL WriteLog(int level, const wchar_t* function, const wchar_t* text) {
  const std::string line = Line(level, function, text);
  std::lock_guard<std::mutex> guard(g_lock);
  if (!g_file) return FALSE;
  fputs(line.c_str(), g_file);
  fflush(g_file);
  return TRUE;
}

__attribute__((visibility("default"))) BOOL FinallyLog() {
  std::lock_guard<std::mutex> guard(g_lock);
  if (!g_file) return FALSE;
  fclose(g_file);
  g_file = nullptr;
  return TRUE;
}
}
