#include "Tessel/managers/MsgrMgrEvents.h"

#include <cmath>
#include <ctime>
#include <vector>

#include "Platform/kernel/OleAuto.h"
#include "Tessel/db/tEntry.h"
#include "Tessel/managers/CommonMgr.h"

namespace MsgrEvents {

__time64_t OleDateToTime(double date) {
  if (date == 0) return 0;
  const double days = std::floor(date);
  const long seconds = std::lround((date - days) * 86400.0);
  struct tm parts {};
  parts.tm_year = -1;  // 1899
  parts.tm_mon = 11;
  parts.tm_mday = 30 + static_cast<int>(days);
  parts.tm_sec = static_cast<int>(seconds);
  parts.tm_isdst = -1;
  const __time64_t value = _mktime64(&parts);
  return value < 0 ? 0 : value;
}

double NowAsOleDate() {
  const __time64_t now = static_cast<__time64_t>(std::time(nullptr));
  struct tm parts {};
  if (_localtime64_s(&parts, &now) != 0) return 0;
  SYSTEMTIME local{};
  local.wYear = static_cast<WORD>(parts.tm_year + 1900);
  local.wMonth = static_cast<WORD>(parts.tm_mon + 1);
  local.wDay = static_cast<WORD>(parts.tm_mday);
  local.wHour = static_cast<WORD>(parts.tm_hour);
  local.wMinute = static_cast<WORD>(parts.tm_min);
  local.wSecond = static_cast<WORD>(parts.tm_sec);
  DATE date = 0;
  return SystemTimeToVariantTime(&local, &date) ? date : 0;
}

std::wstring MsgrEntryOf(int serverId) {
  const std::vector<DB::tEntry> entries = CommonMgr::Instance()->funcDB_FindEntryBySvr(serverId, L"MSGR");
  if (entries.empty()) return std::wstring();
  return Platform::Utf8ToWide(entries.front().entry_addr.ToString());
}

void FillEntryAddress(std::wstring& entryAddr, int serverId) {
  if (entryAddr.empty() && serverId > 0) entryAddr = MsgrEntryOf(serverId);
}

}  // namespace MsgrEvents
