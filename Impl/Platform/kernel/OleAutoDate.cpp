#include <cmath>
#include <cstdint>

#include "Platform/kernel/OleAuto.h"

namespace {

const double kFirstDate = -657434.0;  // 1 January 100
const double kLastDate = 2958465.99999;  // 31 December 9999, the day's last second

// The proleptic Gregorian date of a count of days since 1970-01-01.
void CivilFromDays(int64_t days, int64_t& year, unsigned& month, unsigned& day) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const unsigned dayOfEra = static_cast<unsigned>(days - era * 146097);
  const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const unsigned shifted = (5 * dayOfYear + 2) / 153;
  day = dayOfYear - (153 * shifted + 2) / 5 + 1;
  month = shifted < 10 ? shifted + 3 : shifted - 9;
  year = static_cast<int64_t>(yearOfEra) + era * 400 + (month <= 2);
}

}  // namespace

INT VariantTimeToSystemTime(DATE date, SYSTEMTIME* time) {
  if (!time || !(date >= kFirstDate && date <= kLastDate)) return FALSE;
  // Before the epoch the whole part counts days down while the fraction is still the time of day.
  const double whole = std::trunc(date);
  int64_t days = static_cast<int64_t>(whole);
  int64_t seconds = std::llround(std::fabs(date - whole) * 86400.0);
  if (seconds >= 86400) {
    seconds -= 86400;
    days += date >= 0 ? 1 : -1;
  }
  const int64_t epochDays = days - 25569;  // 1899-12-30 is 25569 days before 1970-01-01
  int64_t year = 0;
  unsigned month = 0, day = 0;
  CivilFromDays(epochDays, year, month, day);
  time->wYear = static_cast<WORD>(year);
  time->wMonth = static_cast<WORD>(month);
  time->wDay = static_cast<WORD>(day);
  time->wDayOfWeek = static_cast<WORD>(((epochDays % 7) + 7 + 4) % 7);  // 1970-01-01 was a Thursday
  time->wHour = static_cast<WORD>(seconds / 3600);
  time->wMinute = static_cast<WORD>(seconds / 60 % 60);
  time->wSecond = static_cast<WORD>(seconds % 60);
  time->wMilliseconds = 0;
  return TRUE;
}
