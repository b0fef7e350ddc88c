// A log line that outside input can cause at any rate (a bad datagram, a forged sender): the
// first few of each minute are written as they come, the rest only counted, and the count is
// written as one line once the minute is over (at the next such line, or at FlushAll, which the
// client's periodic work calls). Any thread.
#pragma once

#include <cstdint>
#include <string>

#include "Common/SysSection.h"

class CThrottledLog {
 public:
  static constexpr unsigned kLinesPerMinute = 3;
  static constexpr uint64_t kMinuteMs = 60000;

  CThrottledLog(int level, const wchar_t* function);
  ~CThrottledLog();
  CThrottledLog(const CThrottledLog&) = delete;
  CThrottledLog& operator=(const CThrottledLog&) = delete;

  void Log(const wchar_t* format, ...);
  // Writes the count of a minute that is over.
  void Flush();
  // Every line asked for since the start.
  uint64_t Total();
  // Flush of every throttled log of the process.
  static void FlushAll();

 private:
  // Under lock_: true when this line may be written.
  bool Take(uint64_t now);
  void WriteCount(uint64_t held);

  const int level_;
  const std::wstring function_;
  CSysSection lock_;
  uint64_t minuteStart_ = 0;
  unsigned written_ = 0;  // in this minute
  uint64_t held_ = 0;     // counted, not written, in this minute
  uint64_t total_ = 0;
};
