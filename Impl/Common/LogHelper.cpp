#include "Common/LogHelper.h"

#include <atomic>
#include <cwchar>

#include "Common/LogDll.h"
#include "Platform/kernel/Debug.h"

namespace {

std::atomic<CLogDll*> g_binding{nullptr};
std::atomic<int> g_traceLevel{1};

}  // namespace

void FormatLogText(wchar_t (&buffer)[kLogTextChars + 1], const wchar_t* format, va_list args) {
  buffer[0] = 0;
  if (format) vswprintf(buffer, kLogTextChars + 1, format, args);
  buffer[kLogTextChars] = 0;
}

int CLogHelper::OpenLog(const wchar_t* libraryName, const wchar_t* parameter, int traceLevel) {
  if (!g_binding.load()) {
    CLogDll* binding = new CLogDll(libraryName);
    binding->Initial(parameter ? parameter : L"");
    g_binding.store(binding);
  }
  g_traceLevel.store(traceLevel);
  Log(1, L"CLogHelper::OpenLog()", L"[LOG OPEN]\r\n");
  return g_binding.load() ? 1 : 0;
}

void CLogHelper::CloseLog() {
  if (!g_binding.load()) return;
  Log(1, L"CLogHelper::CloseLog()", L"[LOG CLOSE]\r\n");
  CLogDll* binding = g_binding.exchange(nullptr);
  if (!binding) return;
  binding->Final();
  delete binding;
}

int CLogHelper::TraceLevel() { return g_traceLevel.load(); }

void CLogHelper::LogV(int level, const wchar_t* function, const wchar_t* format, va_list args) {
  if (level > g_traceLevel.load()) return;
  CLogDll* binding = g_binding.load();
  if (!binding || !binding->CanWrite()) return;
  wchar_t text[kLogTextChars + 1];
  FormatLogText(text, format, args);
  binding->Write(level, function ? function : L"", text);
}

void CLogHelper::Log(int level, const wchar_t* function, const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  LogV(level, function, format, args);
  va_end(args);
}

void CLogHelper::LogLevel1(const wchar_t* function, const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  LogV(1, function, format, args);
  va_end(args);
}

void CLogHelper::LogLevel2(const wchar_t* function, const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  LogV(2, function, format, args);
  va_end(args);
}

void DebugPrintf(const wchar_t* format, ...) {
  wchar_t text[kLogTextChars + 1];
  va_list args;
  va_start(args, format);
  FormatLogText(text, format, args);
  va_end(args);
  OutputDebugStringW(text);
}
