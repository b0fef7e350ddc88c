#include "Tessel/managers/MsgrMgrEvents.h"

#include <vector>

#include "Tessel/core/Tessel.h"
#include "Tessel/db/tEntry.h"
#include "Tessel/managers/CommonMgr.h"

namespace MsgrEvents {

std::wstring MsgrEntryOf(int serverId) {
  const std::vector<DB::tEntry> entries = CommonMgr::Instance()->funcDB_FindEntryBySvr(serverId, L"MSGR");
  if (entries.empty()) return std::wstring();
  return Platform::Utf8ToWide(entries.front().entry_addr.ToString());
}

void FillEntryAddress(std::wstring& entryAddr, int serverId) {
  if (entryAddr.empty() && serverId > 0) entryAddr = MsgrEntryOf(serverId);
}

LRESULT HandTo(HWND window, SmartData::IData* data, BOOL& handled) {
  if (!window) return 0;
  int answer = 1;
  const LRESULT result = Tessel::Instance()->PerformData(window, data, &answer);
  handled = answer;
  return result;
}

}  // namespace MsgrEvents
