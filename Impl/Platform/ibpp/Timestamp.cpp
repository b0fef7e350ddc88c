#include "Platform/ibpp/Ibpp.h"
#include "Platform/ibpp/Internal.h"

namespace IBPP {
namespace {

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

// Days from 1970-01-01 of a proleptic Gregorian date, and back.
long long DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(long long z, int& y, int& m, int& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// The engine counts days from 17 November 1858.
const long long kEngineEpoch = DaysFromCivil(1858, 11, 17);
const int kTicksPerSecond = 10000;

}  // namespace

Timestamp::Timestamp(int year, int month, int day, int hour, int minute, int second, int tenThousandths)
    : year_(year), month_(month), day_(day), hour_(hour), minute_(minute), second_(second),
      tenThousandths_(tenThousandths) {
  const bool dateOk = year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
                      day <= DaysInMonth(year, month);
  const bool timeOk = hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60 &&
                      tenThousandths >= 0 && tenThousandths < kTicksPerSecond;
  if (!dateOk || !timeOk) throw LogicException("Timestamp::Timestamp", "no such date or time");
}

void Timestamp::GetDate(int& year, int& month, int& day) const {
  year = year_;
  month = month_;
  day = day_;
}

void Timestamp::GetTime(int& hour, int& minute, int& second, int& tenThousandths) const {
  hour = hour_;
  minute = minute_;
  second = second_;
  tenThousandths = tenThousandths_;
}

bool Timestamp::operator==(const Timestamp& o) const {
  return year_ == o.year_ && month_ == o.month_ && day_ == o.day_ && hour_ == o.hour_ && minute_ == o.minute_ &&
         second_ == o.second_ && tenThousandths_ == o.tenThousandths_;
}

namespace Engine {

ISC_TIMESTAMP Encode(const Timestamp& t) {
  ISC_TIMESTAMP out;
  out.timestamp_date = static_cast<ISC_DATE>(DaysFromCivil(t.Year(), t.Month(), t.Day()) - kEngineEpoch);
  out.timestamp_time = static_cast<ISC_TIME>(((t.Hours() * 60 + t.Minutes()) * 60 + t.Seconds())) * kTicksPerSecond +
                       static_cast<ISC_TIME>(t.SubSeconds());
  return out;
}

Timestamp Decode(const ISC_TIMESTAMP& value) {
  int y, m, d;
  CivilFromDays(value.timestamp_date + kEngineEpoch, y, m, d);
  const ISC_TIME ticks = value.timestamp_time;
  const ISC_TIME seconds = ticks / kTicksPerSecond;
  return Timestamp(y, m, d, static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                   static_cast<int>(seconds % 60), static_cast<int>(ticks % kTicksPerSecond));
}

}  // namespace Engine
}  // namespace IBPP
