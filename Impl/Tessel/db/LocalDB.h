// The local database of the logged-in user: one file per user in the user's data folder, opened
// (or created) at login, its tables brought to their schema versions, then handing out
// transactions and statements to the queries and running the rows' single-row operations.
// Every operation is valid between Startup and Shutdown only; otherwise it raises the kit's
// exception. Each call makes its own transaction on the one shared attachment.
#pragma once

#include <atomic>
#include <string>

#include "Platform/ibpp/Ibpp.h"
#include "Tessel/db/ITable.h"

class LocalDB {
 public:
  static LocalDB& Instance();

  // Opens or creates the user's file and checks its tables; the kit's exception leaves as it is
  // (the started flag then stays as it was). A file the engine cannot read (damaged, or left
  // half-made by a create that failed) is kept aside as "<id>.fdb.broken-<date>" and a new one is
  // made in its place; a create that fails removes what it made.
  void Startup(int userId);
  // The file the last Startup kept aside; empty when it kept none.
  const std::wstring& SetAside() const { return setAside_; }
  // The user's database file (of the user of the last Startup).
  std::wstring FilePath() const;
  void Shutdown();

  // Each runs the row's operation in a transaction of its own; a failure is logged as
  // "Error %s" and raised again, and nothing of it is stored.
  bool Find(DB::ITable& row);
  void Insert(DB::ITable& row);
  void Update(DB::ITable& row);
  void Delete(DB::ITable& row);

  // Access mode 0 read-write, 1 read-only; the transaction comes back started.
  IBPP::Transaction BeginTransaction(int accessMode);
  IBPP::Statement CreateStatement(IBPP::Transaction& tr);

  bool Started() const { return started_; }
  int UserId() const { return userId_; }

 private:
  LocalDB() = default;
  ~LocalDB();
  LocalDB(const LocalDB&) = delete;
  LocalDB& operator=(const LocalDB&) = delete;

  void Open(const std::wstring& path);
  // Makes the file whole under a name of its own and moves it into place, or leaves none behind.
  void Create(const std::string& file);
  static void CreateSchema(IBPP::Database& db);
  void Forget();
  void CheckTables();
  template <class Operation>
  void Write(const wchar_t* method, Operation operation);

  IBPP::Database database_;
  // Read on any thread; written by Startup and Shutdown, which the login runs on a worker while
  // nothing else uses the database.
  std::atomic<int> userId_{0};
  std::wstring setAside_;
  std::atomic<bool> started_{false};
};
