// The small tables: notices from the servers, neighbours on the local network, the canned texts
// and the history of handled files.
#include <ctime>

#include "Common/Paths.h"
#include "Tessel/db/tAutoText.h"
#include "Tessel/db/tFileHistory.h"
#include "Tessel/db/tInfo.h"
#include "Tessel/db/tNeighbor.h"
#include "Tessel/db/tQuickText.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/managers/CommonMgrQuery.h"

using namespace CommonMgrQuery;

bool CommonMgr::funcDB_AppendInfo(const std::wstring& uuid, int id, int toId, int infoType,
                                  const std::wstring& title, const std::wstring& text, const std::wstring& url,
                                  __time64_t createTime, __time64_t infoTime) {
  bool added = false;
  Run(L"CommonMgr::funcDB_AppendInfo()", kWrite, [&](IBPP::Statement& st) {
    DB::tInfo notice;
    notice.info_uuid = uuid;
    const bool stored = notice.Find(st);
    notice.info_id = id;
    notice.from_id = id;
    notice.to_id = toId;
    notice.info_tp = infoType;
    notice.info_title = title;
    notice.context = text;
    notice.url = url;
    notice.create_time = createTime;
    notice.info_time = infoTime;
    notice.from_name.clear();
    notice.read = false;
    notice.flag = 0;
    if (stored) {
      // Sent again: it is shown as unread again, its texts stay as first stored.
      notice.Update(st);
      return;
    }
    notice.Insert(st);
    added = true;
  });
  return added;
}

std::vector<DB::tInfo> CommonMgr::funcDB_GetInfo(int infoType, bool read) {
  return SelectVector<DB::tInfo>(L"CommonMgr::funcDB_GetInfo()", "select * from tInfo where info_tp=? and read=?",
                                 [&](IBPP::Statement& st) {
                                   st->Set(1, static_cast<int32_t>(infoType));
                                   st->Set(2, read);
                                 });
}

void CommonMgr::funcDB_AppendNeighbor(int userId, int innerIp) {
  Run(L"CommonMgr::funcDB_AppendNeighbor()", kWrite, [&](IBPP::Statement& st) {
    DB::tNeighbor neighbour;
    neighbour.user_id = userId;
    const bool stored = neighbour.Find(st);
    neighbour.inner_ip = innerIp;
    if (stored) {
      neighbour.Update(st);
    } else {
      neighbour.Insert(st);
    }
  });
}

int CommonMgr::funcDB_GetNeighbor(int userId) {
  DB::tNeighbor neighbour;
  neighbour.user_id = userId;
  try {
    return LocalDB::Instance().Find(neighbour) ? neighbour.inner_ip : 0;
  } catch (const IBPP::Exception& e) {
    LogError(L"CommonMgr::funcDB_GetNeighbor()", e);
    return 0;
  }
}

std::vector<DB::tQuickText> CommonMgr::funcDB_GetQuickTexts() {
  return SelectVector<DB::tQuickText>(L"CommonMgr::funcDB_GetQuickTexts()",
                                      "select * from tQuickText order by quick_text", NoParameters);
}

std::vector<DB::tAutoText> CommonMgr::funcDB_GetAutoTexts(bool selectedOnly) {
  std::vector<DB::tAutoText> texts = SelectVector<DB::tAutoText>(
      L"CommonMgr::funcDB_GetAutoTexts()", "select * from tAutoText  order by auto_text", NoParameters);
  if (!selectedOnly) return texts;
  std::vector<DB::tAutoText> selected;
  for (const DB::tAutoText& t : texts) {
    if (t.selected) selected.push_back(t);
  }
  return selected;
}

void CommonMgr::funcDB_AddFileHistory(const std::wstring& path, int fileType) {
  Run(L"CommonMgr::funcDB_AddFileHistory()", kWrite, [&](IBPP::Statement& st) {
    DB::tFileHistory entry;
    entry.file_path = path;
    entry.file_type = fileType;
    const bool stored = entry.Find(st);
    entry.file_name = GetFileNameFromPath(path.c_str());
    entry.file_time = static_cast<__time64_t>(std::time(nullptr));
    if (stored) {
      entry.Update(st);
    } else {
      entry.Insert(st);
    }
  });
}
