#include <gtest/gtest.h>

#include <ctime>

#include "Common/OleDate.h"

namespace {

__time64_t LocalTime(int year, int month, int day, int hour, int minute = 0, int second = 0) {
  struct tm t {};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_isdst = -1;
  return _mktime64(&t);
}

// The OLE date of the epoch as the local clock shows it, worked out apart from the helpers.
double LocalEpochDate() {
  const time_t zero = 0;
  struct tm t {};
  localtime_r(&zero, &t);
  const int day = t.tm_year == 70 ? 25569 : 25568;
  return day + (t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec) / 86400.0;
}

TEST(OleDate, ALocalTimeIsItsDaysSince1899WithTheTimeOfDayAsTheFraction) {
  EXPECT_DOUBLE_EQ(45293.5, LocalTimeToOleDate(LocalTime(2024, 1, 2, 12)));
  EXPECT_DOUBLE_EQ(LocalEpochDate(), LocalTimeToOleDate(0));
  const DATE before = LocalTimeToOleDate(static_cast<__time64_t>(std::time(nullptr)));
  EXPECT_LE(before, NowAsOleDate());
}

TEST(OleDate, ADateComesBackAsTheLocalTimeToTheSecond) {
  for (__time64_t time :
       {LocalTime(2024, 1, 2, 12), LocalTime(1999, 12, 31, 23, 59, 59), LocalTime(2026, 7, 1, 0, 0, 1)}) {
    EXPECT_EQ(OleDateToLocalTime(LocalTimeToOleDate(time)), time);
  }
  EXPECT_EQ(OleDateToLocalTime(45293.75), LocalTime(2024, 1, 2, 18));
}

TEST(OleDate, DatesWithoutATimeSince1970GiveZero) {
  for (DATE date : {0.0, -1.5, 1.5 /* 31 December 1899 */, 1e12 /* past the last date */}) {
    EXPECT_EQ(OleDateToLocalTime(date), 0) << date;
  }
}

TEST(OleDate, TheDayOfADate) {
  const struct {
    DATE date;
    const wchar_t* day;
  } cases[] = {{45293.75, L"2024-01-02"}, {1.0, L"1899-12-31"}, {-1.5, L"1899-12-29"}, {0.0, L""}, {1e12, L""}};
  for (const auto& c : cases) EXPECT_EQ(OleDateDay(c.date), c.day) << c.date;
}

}  // namespace
