// The C run-time's local times: the same answers as the C library's own mktime and localtime in
// zones with and without daylight saving, around their changes and for fields out of range.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Platform/kernel/CrtTime.h"

namespace {

class KernelCrtTime : public ::testing::Test {
 protected:
  void TearDown() override {
    unsetenv("TZ");
    tzset();
  }
  static void UseZone(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
  }
};

struct tm Fields(int year, int month, int day, int hour, int minute, int isdst) {
  struct tm t {};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_isdst = isdst;
  return t;
}

std::string Text(const struct tm& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d dst %d wday %d yday %d", t.tm_year + 1900,
                t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, t.tm_isdst, t.tm_wday, t.tm_yday);
  return text;
}

TEST_F(KernelCrtTime, LocalTimesMatchTheLibrarysAcrossZonesAndTheirChanges) {
  // Days of the year with and without a change of offset in the zones below (2024: Europe on
  // 31 March and 27 October, North America on 10 March and 3 November, Lord Howe's half hour on
  // 7 April and 6 October).
  const int days[][2] = {{1, 15}, {3, 10}, {3, 31}, {4, 7}, {6, 21}, {10, 6}, {10, 27}, {11, 3}, {12, 31}};
  for (const char* zone : {"UTC", "Europe/Berlin", "America/New_York", "Asia/Shanghai", "Australia/Lord_Howe"}) {
    UseZone(zone);
    for (const auto& day : days) {
      for (int minutes = 0; minutes < 24 * 60; minutes += 15) {
        for (int isdst : {-1, 0, 1}) {
          struct tm ours = Fields(2024, day[0], day[1], minutes / 60, minutes % 60, isdst);
          struct tm library = ours;
          const __time64_t t = _mktime64(&ours);
          EXPECT_EQ(static_cast<__time64_t>(mktime(&library)), t) << zone << " " << Text(library);
          EXPECT_EQ(Text(library), Text(ours)) << zone;
        }
      }
    }
  }
}

TEST_F(KernelCrtTime, FieldsOutOfRangeAreNormalised) {
  UseZone("Europe/Berlin");
  const struct tm cases[] = {Fields(2024, 1, 32, 10, 0, -1), Fields(2024, 13, 1, 25, -5, -1),
                             Fields(2023, 2, 29, 0, 0, -1), Fields(1969, 12, 31, 23, 59, -1),
                             Fields(2038, 1, 19, 3, 14, -1)};
  for (const struct tm& c : cases) {
    struct tm ours = c, library = c;
    EXPECT_EQ(static_cast<__time64_t>(mktime(&library)), _mktime64(&ours)) << Text(c);
    EXPECT_EQ(Text(library), Text(ours));
  }
}

TEST_F(KernelCrtTime, AZoneSetAfterwardsIsTheOneUsed) {
  UseZone("UTC");
  struct tm noon = Fields(2024, 6, 1, 12, 0, -1);
  const __time64_t utc = _mktime64(&noon);
  setenv("TZ", "Asia/Shanghai", 1);  // without tzset: the next call sees the change itself
  noon = Fields(2024, 6, 1, 12, 0, -1);
  EXPECT_EQ(utc - 8 * 3600, _mktime64(&noon));
  struct tm back {};
  ASSERT_EQ(0, _localtime64_s(&back, &utc));
  EXPECT_EQ(20, back.tm_hour);
}

}  // namespace
