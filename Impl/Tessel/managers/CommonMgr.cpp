#include "Tessel/managers/CommonMgr.h"

#include "Tessel/db/RowBinding.h"
#include "Tessel/db/tEntry.h"
#include "Tessel/managers/CommonMgrQuery.h"

using namespace CommonMgrQuery;

// Built on the first call, which the core makes before the other modules exist, so that the
// module walks visit it last.
CommonMgr* CommonMgr::Instance() {
  static CommonMgr manager;
  return &manager;
}

BOOL CommonMgr::ProcessWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&, DWORD) { return FALSE; }

std::vector<DB::tEntry> CommonMgr::funcDB_GetEntrysByType(const wchar_t* type) {
  std::vector<DB::tEntry> entries =
      SelectVector<DB::tEntry>(L"CommonMgr::funcDB_GetEntrysByType()", "select * from tEntry order by server_id",
                               NoParameters);
  // Compared here, not in SQL, so that the case of the type counts whatever the collation.
  const std::wstring wanted(type);
  std::vector<DB::tEntry> ofType;
  for (const DB::tEntry& entry : entries) {
    if (entry.entry_type == wanted) ofType.push_back(entry);
  }
  return ofType;
}

std::vector<DB::tEntry> CommonMgr::funcDB_FindEntryBySvr(int serverId, const wchar_t* type) {
  std::string sql = "select * from tEntry where server_id=? ";
  if (type) sql += " and entry_type=? ";
  return SelectVector<DB::tEntry>(L"CommonMgr::funcDB_FindEntryBySvr()", sql, [&](IBPP::Statement& st) {
    st->Set(1, static_cast<int32_t>(serverId));
    if (type) DB::BindText(st, 2, type);
  });
}
