#include "Common/OleDate.h"

#include <cstdio>
#include <ctime>

#include "Platform/kernel/OleAuto.h"

DATE LocalTimeToOleDate(__time64_t time) {
  struct tm local {};
  if (_localtime64_s(&local, &time) != 0) return 0;
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(local.tm_year + 1900);
  st.wMonth = static_cast<WORD>(local.tm_mon + 1);
  st.wDayOfWeek = static_cast<WORD>(local.tm_wday);
  st.wDay = static_cast<WORD>(local.tm_mday);
  st.wHour = static_cast<WORD>(local.tm_hour);
  st.wMinute = static_cast<WORD>(local.tm_min);
  st.wSecond = static_cast<WORD>(local.tm_sec);
  DATE date = 0;
  return SystemTimeToVariantTime(&st, &date) ? date : 0;
}

DATE NowAsOleDate() { return LocalTimeToOleDate(static_cast<__time64_t>(std::time(nullptr))); }

__time64_t OleDateToLocalTime(DATE date) {
  SYSTEMTIME local{};
  if (date <= 0 || !VariantTimeToSystemTime(date, &local) || local.wYear < 1900) return 0;
  struct tm parts {};
  parts.tm_year = local.wYear - 1900;
  parts.tm_mon = local.wMonth - 1;
  parts.tm_mday = local.wDay;
  parts.tm_hour = local.wHour;
  parts.tm_min = local.wMinute;
  parts.tm_sec = local.wSecond;
  parts.tm_isdst = -1;
  const __time64_t time = _mktime64(&parts);
  return time < 0 ? 0 : time;
}

std::wstring OleDateDay(DATE date) {
  SYSTEMTIME local{};
  if (date == 0 || !VariantTimeToSystemTime(date, &local)) return std::wstring();
  wchar_t text[16];
  swprintf(text, sizeof text / sizeof text[0], L"%04u-%02u-%02u", local.wYear, local.wMonth, local.wDay);
  return text;
}
