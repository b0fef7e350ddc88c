// Texts of times, sizes and durations, and the parsing of dates and times.
#include <cstdarg>
#include <cstdlib>
#include <ctime>
#include <cwchar>

#include "Common/OleDate.h"
#include "Platform/kernel/CrtTime.h"
#include "Platform/kernel/OleAuto.h"
#include "Tessel/core/Tools.h"

namespace {

std::wstring Printf(const wchar_t* format, ...) {
  wchar_t buffer[64];
  va_list args;
  va_start(args, format);
  const int n = std::vswprintf(buffer, 64, format, args);
  va_end(args);
  return n < 0 ? std::wstring() : std::wstring(buffer, static_cast<size_t>(n));
}

}  // namespace

std::wstring CTools::FormatTime(__time64_t time) {
  struct tm local {};
  if (_localtime64_s(&local, &time) != 0) return std::wstring();
  return Printf(L"%04d/%02d/%02d %02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                local.tm_min);
}

std::wstring CTools::FormatFileSize(DWORD bytes, const wchar_t* byteUnit) {
  const float count = static_cast<float>(bytes);
  const float megabytes = count / 1048576.0f;
  if (megabytes > 1.0f) return Printf(L"%1.2fMB", megabytes);
  const float kilobytes = count / 1024.0f;
  if (kilobytes > 1.0f) return Printf(L"%1.2fKB", kilobytes);
  return Printf(L"%d%ls", static_cast<int>(bytes), byteUnit);
}

std::wstring CTools::FormatDuration(DWORD seconds) {
  const DWORD hours = seconds / 3600, minutes = seconds % 3600 / 60, rest = seconds % 60;
  if (hours != 0) return Printf(L"%02u:%02u:%02u", hours, minutes, rest);
  if (minutes != 0) return Printf(L"00:%02u:%02u", minutes, rest);
  return Printf(L"00:00:%02u", rest);
}

int CTools::ParseLeadingNumber(const wchar_t* text) {
  if (!text) return 0;
  const std::wstring head(text, wcsnlen(text, 2));
  return static_cast<int>(std::wcstol(head.c_str(), nullptr, 10));
}

DATE CTools::ParseDate(const wchar_t* text) {
  DATE date = 0;
  return VarDateFromStr(text, LOCALE_USER_DEFAULT, 0, &date) == S_OK ? date : 0;
}

__time64_t CTools::ParseTime(const wchar_t* text, const wchar_t* format) {
  if (!text || !format) return 0;
  struct tm parts {};
  if (std::swscanf(text, format, &parts.tm_year, &parts.tm_mon, &parts.tm_mday, &parts.tm_hour, &parts.tm_min,
                   &parts.tm_sec) < 3)
    return 0;
  parts.tm_year -= 1900;
  parts.tm_mon -= 1;
  parts.tm_isdst = 0;
  const __time64_t time = _mktime64(&parts);
  return time < 0 ? 0 : time;
}

__time64_t CTools::VariantTimeToTime(DATE date) {
  if (date == 0) return static_cast<__time64_t>(std::time(nullptr));
  return OleDateToLocalTime(date);
}
