#include "Tessel/db/RowBinding.h"

#include "Platform/kernel/CodePages.h"

namespace DB {

void BindText(IBPP::Statement& st, int param, const std::wstring& text) {
  st->Set(param, Platform::WideToUtf8(text));
}

std::wstring ReadText(IBPP::Statement& st, int column) {
  std::string text;
  st->Get(column, text);
  return Platform::Utf8ToWide(text);
}

void BindTime(IBPP::Statement& st, int param, __time64_t time) {
  struct tm local {};
  if (_localtime64_s(&local, &time) != 0) {
    throw IBPP::LogicException("DB::BindTime", "the time " + std::to_string(time) + " has no local time");
  }
  st->Set(param, IBPP::Timestamp(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                                 local.tm_sec));
}

__time64_t ReadTime(IBPP::Statement& st, int column) {
  IBPP::Timestamp stamp;
  if (st->Get(column, stamp)) return 0;
  struct tm local {};
  local.tm_year = stamp.Year() - 1900;
  local.tm_mon = stamp.Month() - 1;
  local.tm_mday = stamp.Day();
  local.tm_hour = stamp.Hours();
  local.tm_min = stamp.Minutes();
  local.tm_sec = stamp.Seconds();
  local.tm_isdst = -1;
  return _mktime64(&local);
}

}  // namespace DB
