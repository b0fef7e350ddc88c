#include <gtest/gtest.h>

#include <string>

#include "Common/TimeDump.h"
#include "Platform/kernel/Clock.h"

namespace {

TEST(LoggingTiming, FormatDuration) {
  struct Case {
    DWORD ms;
    const wchar_t* text;
  } cases[] = {
      {3600000 + 2 * 60000 + 5000, L"01h:02m:05s:000ms"},
      {60000 + 1000 + 5, L"01m:01s:005ms"},
      {999, L"00s::999ms"},
      {0, L"00s::000ms"},
      {59999, L"59s::999ms"},
      {25 * 3600000u + 59 * 60000 + 59999, L"25h:59m:59s:999ms"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDuration(c.ms), c.text) << c.ms;
}

// Runs a scope of `ms` on the manual clock (starting just below the 32-bit wrap) and returns what
// its timers wrote to the debugger output.
std::string ScopeOutput(uint64_t ms) {
  Platform::ManualClock clock(0xFFFFFFFFull - 50);
  Platform::ScopedClock installed(clock);
  testing::internal::CaptureStderr();
  {
    CFuncTimeout timeout(L"AudioEngine::Open()");
    CTimeDump dump(L"LoadHtml()", L"file:%ls", L"main.htm");
    clock.Advance(ms);
  }
  return testing::internal::GetCapturedStderr();
}

TEST(LoggingTiming, ScopeTimersReportOnlyAbove100Seconds) {
  EXPECT_EQ(ScopeOutput(100000), "");
  EXPECT_EQ(ScopeOutput(100001),
            "---DUMP---Func:LoadHtml() Message:file:main.htm time:01m:40s:001ms\r\n"
            "Func:AudioEngine::Open() timeoute:01m:40s:001ms\r\n");
}

}  // namespace
