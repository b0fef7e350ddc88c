#include "Tessel/managers/MeetMgr.h"

#include <ctime>

#include "Common/LogHelper.h"
#include "Platform/kernel/CodePages.h"
#include "Tessel/db/tMeeting.h"
#include "Tessel/managers/CommonMgrQuery.h"

using namespace CommonMgrQuery;

// Built on the first call, which the core makes right after CommonMgr's.
MeetMgr* MeetMgr::Instance() {
  static MeetMgr manager;
  return &manager;
}

BOOL MeetMgr::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId) {
  if (mapId != 0) return FALSE;
  int* handled = reinterpret_cast<int*>(lParam);
  if (message == static_cast<UINT>(MeetClosed::kType)) {
    const auto* closed = dynamic_cast<const MeetClosed*>(reinterpret_cast<SmartData::IData*>(wParam));
    result = closed ? OnUiData_MeetClosed(*closed) : 0;
  } else if (message == static_cast<UINT>(MeetInfo::kType)) {
    // A meeting information no window took goes no further.
    result = 0;
  } else {
    return FALSE;
  }
  if (handled) *handled = 1;
  return TRUE;
}

void MeetMgr::RegisterEvents(Core::EventRegistry& registry) {
  Take(registry, MeetClosed::kType, Core::EventRegistry::Stage::kManagers);
  Take(registry, MeetInfo::kType, Core::EventRegistry::Stage::kManagers);
}

void MeetMgr::Startup() {
  Run(L"MeetMgr::Startup()", kWrite, [](IBPP::Statement& st) {
    st->Prepare("delete from tMeeting where join_time<?");
    const __time64_t dayAgo = static_cast<__time64_t>(std::time(nullptr)) - 86400;
    struct tm local {};
    _localtime64_s(&local, &dayAgo);
    st->Set(1, IBPP::Timestamp(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                               local.tm_sec));
    st->Execute();
  });
}

std::vector<DB::tMeeting>& MeetMgr::funcDB_GetRecentMeetings(std::vector<DB::tMeeting>& meetings) {
  try {
    IBPP::Transaction tr = LocalDB::Instance().BeginTransaction(kRead);
    IBPP::Statement st = LocalDB::Instance().CreateStatement(tr);
    st->Execute("select * from tMeeting order by join_time desc");
    FetchAll<DB::tMeeting>(st, [&](DB::tMeeting& row) { meetings.push_back(std::move(row)); });
  } catch (const IBPP::Exception& e) {
    CLogHelper::Log(8, L"MeetMgr::Startup()", L"Error %ls", Platform::Utf8ToWide(e.what()).c_str());
  }
  return meetings;
}
