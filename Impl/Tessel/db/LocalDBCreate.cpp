// A user's first database. It is made whole under a name of its own and moved into place once
// every table, index and version row is in it and on the disk, so that a creation cut short (a
// crash, a full disk) leaves no half-made file that later logins would take for the database.
// Until then the engine writes without syncing each page, and the file is synced once at the end:
// synchronous page writes made up most of a first login.
#include "Common/Paths.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Files.h"
#include "Platform/kernel/LastError.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/LocalDBSettings.h"

void LocalDB::Create(const std::string& file) {
  const DB::Credentials credentials = DB::ReadCredentials();
  const std::string part = file + ".part";
  const std::wstring partPath = Platform::Utf8ToWide(part);
  DeleteFileW(partPath.c_str());  // what a creation cut short left
  try {
    IBPP::Database made = IBPP::DatabaseFactory(DB::kServerName, part, credentials.user, credentials.password, "",
                                                DB::kCreateCharSet, DB::kCreateParams);
    made->Create(DB::kDialect);
    made->SetForcedWrites(false);
    made->Connect();
    CreateSchema(made);
    made->Disconnect();
    // The file keeps its pages synced from its first login on.
    made->SetForcedWrites(true);
    made->Connect();
    made->Disconnect();
  } catch (const IBPP::Exception&) {
    DeleteFileW(partPath.c_str());  // a full disk: nothing half-made stays
    throw;
  }
  if (!MoveFileExW(partPath.c_str(), Platform::Utf8ToWide(file).c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    throw IBPP::LogicException("LocalDB::Create", "the new database cannot be put in place: error " +
                                                      std::to_string(GetLastError()));
  }
  database_ = IBPP::DatabaseFactory(DB::kServerName, file, credentials.user, credentials.password, "",
                                    DB::kCreateCharSet, DB::kCreateParams);
  database_->Connect();
}
