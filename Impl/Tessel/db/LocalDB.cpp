#include "Tessel/db/LocalDB.h"

#include <string>
#include <vector>

#include "Common/LogHelper.h"
#include "Common/Paths.h"
#include "Platform/kernel/CodePages.h"
#include "Tessel/db/LocalDBSettings.h"

namespace {

const int kTrace = 8;

void LogError(const wchar_t* method, const IBPP::Exception& e) {
  CLogHelper::Log(kTrace, method, L"Error %ls", Platform::Utf8ToWide(e.what()).c_str());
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
  if (!Open()) CheckTables();
  started_ = true;
  CLogHelper::Log(kTrace, L"LocalDB::Startup()", L"Sucess!");
}

bool LocalDB::Open() {
  std::wstring folder = GetUserDataFolder(userId_, nullptr, L"Quarne");
  if (folder.empty()) folder = GetModuleDirectory();
  const std::wstring path = folder + std::to_wstring(userId_) + L".fdb";
  const std::string file = Platform::WideToUtf8(path);
  const DB::Credentials credentials = DB::ReadCredentials();
  if (FileExists(path.c_str())) {
    database_ = IBPP::DatabaseFactory(DB::kServerName, file, credentials.user, credentials.password, "", "", "");
    database_->Connect();
    return false;
  }
  Create(file);
  return true;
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
