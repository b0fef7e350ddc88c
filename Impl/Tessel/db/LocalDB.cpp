#include "Tessel/db/LocalDB.h"

#include <cwchar>
#include <string>
#include <vector>

#include "Common/LogHelper.h"
#include "Common/Paths.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/CrtTime.h"
#include "Platform/kernel/Files.h"
#include "Tessel/db/LocalDBSettings.h"

namespace {

const int kTrace = 8;

void LogError(const wchar_t* method, const IBPP::Exception& e) {
  CLogHelper::Log(kTrace, method, L"Error %ls", Platform::Utf8ToWide(e.what()).c_str());
}

// The engine's codes for a file that is not a readable database: none at all, one of an unknown
// structure, a damaged one, or one cut short (an I/O error while reading, which a file the engine
// may not open at all does not give).
bool IsUnreadableFile(const IBPP::Exception& e) {
  const auto* sql = dynamic_cast<const IBPP::SQLException*>(&e);
  if (!sql) return false;
  switch (sql->EngineCode()) {
    case 335544323:  // isc_bad_db_format
    case 335544335:  // isc_db_corrupt
    case 335544379:  // isc_wrong_ods
      return true;
    case 335544344:  // isc_io_error
      return sql->ErrorMessage().find("during \"read\"") != std::string::npos;
  }
  return false;
}

// "<file>.broken-YYYYMMDD-HHMMSS", in the local time.
std::wstring SetAsideName(const std::wstring& path) {
  const __time64_t now = _time64(nullptr);
  struct tm local {};
  _localtime64_s(&local, &now);
  wchar_t stamp[32] = {};
  std::wcsftime(stamp, 32, L"%Y%m%d-%H%M%S", &local);
  const std::wstring name = path + L".broken-" + stamp;
  std::wstring free = name;
  for (int n = 2; FileExists(free.c_str()); ++n) free = name + L"-" + std::to_wstring(n);
  return free;
}

}  // namespace

LocalDB& LocalDB::Instance() {
  static LocalDB instance;
  return instance;
}

LocalDB::~LocalDB() {
  if (started_) Shutdown();
  database_.clear();
}

void LocalDB::Startup(int userId) {
  CLogHelper::Log(kTrace, L"LocalDB::Startup()", L"Begin!");
  userId_ = userId;
  setAside_.clear();
  const std::wstring path = FilePath();
  if (!FileExists(path.c_str())) {
    Create(Platform::WideToUtf8(path));
  } else {
    try {
      Open(path);
      CheckTables();
    } catch (const IBPP::Exception& e) {
      if (!IsUnreadableFile(e)) throw;
      LogError(L"LocalDB::Startup()", e);
      Forget();
      setAside_ = SetAsideName(path);
      if (!MoveFileExW(path.c_str(), setAside_.c_str(), 0)) {
        setAside_.clear();
        throw;
      }
      CLogHelper::Log(1, L"LocalDB::Startup()", L"unreadable database kept as %ls", setAside_.c_str());
      Create(Platform::WideToUtf8(path));
    }
  }
  started_ = true;
  CLogHelper::Log(kTrace, L"LocalDB::Startup()", L"Sucess!");
}

std::wstring LocalDB::FilePath() const {
  std::wstring folder = GetUserDataFolder(userId_, nullptr, L"Quarne");
  if (folder.empty()) folder = GetModuleDirectory();
  return folder + std::to_wstring(userId_) + L".fdb";
}

void LocalDB::Open(const std::wstring& path) {
  const DB::Credentials credentials = DB::ReadCredentials();
  database_ = IBPP::DatabaseFactory(DB::kServerName, Platform::WideToUtf8(path), credentials.user, credentials.password, "",
                                    "", "");
  database_->Connect();
}

// Lets go of the attachment, whatever state it is in.
void LocalDB::Forget() {
  if (!database_) return;
  try {
    if (database_->Connected()) database_->Disconnect();
  } catch (const IBPP::Exception& e) {
    LogError(L"LocalDB::Forget()", e);
  }
  database_.clear();
}

void LocalDB::Shutdown() {
  started_ = false;
  userId_ = 0;
  if (database_) {
    try {
      database_->Disconnect();
    } catch (const IBPP::Exception& e) {
      // Still forgotten: the attachment goes when the last transaction holding it is released.
      LogError(L"LocalDB::Shutdown()", e);
    }
    database_.clear();
  }
  CLogHelper::Log(kTrace, L"LocalDB::Shutdown()", L"Sucess!");
}

bool LocalDB::Find(DB::ITable& row) {
  try {
    IBPP::Transaction tr = BeginTransaction(1);
    IBPP::Statement st = CreateStatement(tr);
    return row.Find(st);  // released without commit: the kit rolls the reader back
  } catch (const IBPP::Exception& e) {
    LogError(L"LocalDB::Find()", e);
    throw;
  }
}

template <class Operation>
void LocalDB::Write(const wchar_t* method, Operation operation) {
  try {
    IBPP::Transaction tr = BeginTransaction(0);
    IBPP::Statement st = CreateStatement(tr);
    operation(st);
    tr->Commit();
  } catch (const IBPP::Exception& e) {
    LogError(method, e);
    throw;
  }
}

void LocalDB::Insert(DB::ITable& row) {
  Write(L"LocalDB::Insert()", [&](IBPP::Statement& st) { row.Insert(st); });
}

void LocalDB::Update(DB::ITable& row) {
  Write(L"LocalDB::Update()", [&](IBPP::Statement& st) { row.Update(st); });
}

void LocalDB::Delete(DB::ITable& row) {
  Write(L"LocalDB::Delete()", [&](IBPP::Statement& st) { row.Delete(st); });
}

IBPP::Transaction LocalDB::BeginTransaction(int accessMode) {
  IBPP::Transaction tr =
      IBPP::TransactionFactory(database_, accessMode == 1 ? IBPP::amRead : IBPP::amWrite, IBPP::ilConcurrency,
                               IBPP::lrWait, 0);
  tr->Start();
  return tr;
}

IBPP::Statement LocalDB::CreateStatement(IBPP::Transaction& tr) { return IBPP::StatementFactory(database_, tr); }
