#include "Tessel/managers/CommonMgr.h"

#include <boost/make_shared.hpp>

#include "Common/LogHelper.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/db/RowBinding.h"
#include "Tessel/db/tEntry.h"
#include "Tessel/managers/CommonMgrQuery.h"
#include "Tessel/net/engine/NetHelper.h"
#include "Tessel/net/root/RootMessages.h"

using namespace CommonMgrQuery;

namespace {

typedef ROOT::GetSvrEntrysT<ROOT::RootData> GetSvrEntrys;

}  // namespace

// Built on the first call, which the core makes before the other modules exist, so that the
// module walks visit it last.
CommonMgr* CommonMgr::Instance() {
  static CommonMgr manager;
  return &manager;
}

BOOL CommonMgr::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                     DWORD mapId) {
  if (mapId != 0 || message != static_cast<UINT>(GetSvrEntrys::kType)) return FALSE;
  const auto* reply = dynamic_cast<const GetSvrEntrys*>(reinterpret_cast<SmartData::IData*>(wParam));
  if (!reply) return FALSE;
  result = OnRootData_GetSvrEntrys(*reply);
  if (auto* handled = reinterpret_cast<int*>(lParam)) *handled = 1;
  return TRUE;
}

void CommonMgr::RegisterEvents(Core::EventRegistry& registry) {
  Take(registry, GetSvrEntrys::kType, Core::EventRegistry::Stage::kManagers);
}

bool CommonMgr::Reload() {
  auto request = boost::make_shared<GetSvrEntrys>();  // both texts empty
  if (!Tessel::Instance()->RootExecute(*request)) {
    CLogHelper::Log(1, L"CommonMgr::Reload()", L"ERROR: Load Entrys Failed!");
    return false;
  }
  Tessel::Instance()->PostDataToSelf(request);
  return true;
}

LRESULT CommonMgr::OnRootData_GetSvrEntrys(const GetSvrEntrys& reply) {
  // The removal and the new rows commit together: a row the table refuses (two entries of one
  // address) must not leave the client without any server until the next login.
  Run(L"CommonMgr::OnRootData_GetSvrEntrys()", kWrite, [&](IBPP::Statement& st) {
    st->ExecuteImmediate("delete from tEntry");
    for (const auto& entry : reply.entries) {
      DB::tEntry row;
      // A host name is stored as the address it resolves to; an entry without one is skipped.
      if (!NetHelper::ParseAddressW(entry.entry_addr.c_str(), &row.entry_addr)) continue;
      row.server_id = static_cast<int16_t>(entry.server_id & 0xFFFF);
      row.isp_id = entry.isp_id;
      row.entry_type = entry.entry_type;
      row.Insert(st);
    }
  });
  return 0;
}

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
