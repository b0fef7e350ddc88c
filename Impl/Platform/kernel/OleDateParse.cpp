#include <cwchar>

#include "Platform/kernel/OleAuto.h"

namespace {

bool AllConsumed(const wchar_t* text, int consumed) {
  for (const wchar_t* p = text + consumed; *p; ++p)
    if (*p != L' ' && *p != L'\t') return false;
  return true;
}

// Year first with "-" or "/" between the fields, as the user locale here writes dates; an
// optional time of day after a space or a "T".
bool ScanDateTime(const wchar_t* text, SYSTEMTIME& t) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, consumed = 0;
  wchar_t first = 0, second_ = 0;
  if (std::swscanf(text, L" %d%lc%d%lc%d%n", &year, &first, &month, &second_, &day, &consumed) < 5) return false;
  if (first != second_ || (first != L'-' && first != L'/')) return false;
  const wchar_t* rest = text + consumed;
  int timeConsumed = 0;
  if ((*rest == L' ' || *rest == L'T') &&
      std::swscanf(rest + 1, L"%d:%d%n:%d%n", &hour, &minute, &timeConsumed, &second, &timeConsumed) >= 2)
    rest += 1 + timeConsumed;
  if (!AllConsumed(rest, 0)) return false;
  if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0) return false;
  t = SYSTEMTIME{};
  t.wYear = static_cast<WORD>(year);
  t.wMonth = static_cast<WORD>(month);
  t.wDay = static_cast<WORD>(day);
  t.wHour = static_cast<WORD>(hour);
  t.wMinute = static_cast<WORD>(minute);
  t.wSecond = static_cast<WORD>(second);
  return year <= 9999 && month <= 12 && day <= 31 && hour <= 23 && minute <= 59 && second <= 59;
}

}  // namespace

HRESULT VarDateFromStr(LPCWSTR text, LCID, ULONG, DATE* date) {
  if (!text || !date) return E_INVALIDARG;
  SYSTEMTIME t;
  if (!ScanDateTime(text, t) || !SystemTimeToVariantTime(&t, date)) return DISP_E_TYPEMISMATCH;
  return S_OK;
}
