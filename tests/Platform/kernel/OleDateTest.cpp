#include <gtest/gtest.h>

#include "Platform/kernel/OleAuto.h"

namespace {

TEST(KernelOleDate, DatesBecomeCalendarDaysAndTimes) {
  const struct {
    double date;
    WORD year, month, day, dayOfWeek, hour, minute, second;
  } kCases[] = {
      {0.0, 1899, 12, 30, 6, 0, 0, 0},
      {1.5, 1899, 12, 31, 0, 12, 0, 0},
      {-1.5, 1899, 12, 29, 5, 12, 0, 0},  // whole part counts down, the time of day still up
      {45000.25, 2023, 3, 15, 3, 6, 0, 0},
      {2958465.99999, 9999, 12, 31, 5, 23, 59, 59},
      {-657434.0, 100, 1, 1, 5, 0, 0, 0},
  };
  for (const auto& c : kCases) {
    SYSTEMTIME time{};
    ASSERT_TRUE(VariantTimeToSystemTime(c.date, &time)) << c.date;
    EXPECT_EQ(time.wYear, c.year) << c.date;
    EXPECT_EQ(time.wMonth, c.month) << c.date;
    EXPECT_EQ(time.wDay, c.day) << c.date;
    EXPECT_EQ(time.wDayOfWeek, c.dayOfWeek) << c.date;
    EXPECT_EQ(time.wHour, c.hour) << c.date;
    EXPECT_EQ(time.wMinute, c.minute) << c.date;
    EXPECT_EQ(time.wSecond, c.second) << c.date;
    DATE back = 0;
    ASSERT_TRUE(SystemTimeToVariantTime(&time, &back));
    EXPECT_NEAR(back, c.date, 1.0 / 86400) << c.date;
  }
}

TEST(KernelOleDate, DatesOutsideTheYearsFail) {
  SYSTEMTIME time{};
  EXPECT_FALSE(VariantTimeToSystemTime(2958466.0, &time));
  EXPECT_FALSE(VariantTimeToSystemTime(-657435.0, &time));
  EXPECT_FALSE(VariantTimeToSystemTime(0.0, nullptr));
}

}  // namespace
