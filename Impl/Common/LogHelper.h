// The client's log: one call per record with a level and the calling method's name
// ("Class::Method()"); nothing is formatted or handed on when the level is above the configured
// trace level. Records go to the log library opened by OpenLog; debug traces go to the debugger
// output. Formats are wide printf formats (%ls a wide text, %s a narrow one).
#pragma once

#include <cstdarg>

// The longest text of one log record or debug trace, without its terminator.
const int kLogTextChars = 1023;

class CLogHelper {
 public:
  // Loads the log library once (a library that fails to load leaves the log silently off) and
  // sets the trace level. Nonzero when a binding exists.
  static int OpenLog(const wchar_t* libraryName, const wchar_t* parameter, int traceLevel);
  static void CloseLog();

  static void Log(int level, const wchar_t* function, const wchar_t* format, ...);
  static void LogLevel1(const wchar_t* function, const wchar_t* format, ...);
  static void LogLevel2(const wchar_t* function, const wchar_t* format, ...);
  static void LogV(int level, const wchar_t* function, const wchar_t* format, va_list args);

  // 1 before the log is opened, then the configured level.
  static int TraceLevel();
};

// Formats into at most 1023 characters and sends the text to the debugger output.
void DebugPrintf(const wchar_t* format, ...);

// Formats into a fixed buffer; output beyond it is cut there, never allocated.
void FormatLogText(wchar_t (&buffer)[kLogTextChars + 1], const wchar_t* format, va_list args);
