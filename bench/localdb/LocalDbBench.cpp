// The local database against the kit's plain statements on the same file: message rows stored
// through the row API, a conversation's history read back, and the database opened at login
// against a bare attach. The scale of the queries a person waits on is in LocalDbScale.cpp.
#include "LocalDbBench.h"

#include <string>

#include "Common/Paths.h"
#include "Platform/kernel/CodePages.h"
#include "Tessel/db/LocalDBSettings.h"
#include "Tessel/db/tMessage.h"
#include "Tessel/managers/CommonMgr.h"
#include "support/BenchHarness.h"
#include "support/TestSupport.h"

namespace LocalDbBench {

LocalDB& UseUser(int user) {
  static const bool registered = [] {
    Bench::AtEnd([] { LocalDB::Instance().Shutdown(); });
    return true;
  }();
  (void)registered;
  LocalDB& db = LocalDB::Instance();
  if (db.Started() && db.UserId() == user) return db;
  db.Shutdown();
  db.Startup(user);
  return db;
}

void Exec(const std::string& sql) {
  IBPP::Transaction tr = Db().BeginTransaction(0);
  IBPP::Statement st = Db().CreateStatement(tr);
  st->Execute(sql);
  tr->Commit();
}

void PrepareInsert(IBPP::Statement& st) {
  st->Prepare(
      "insert into tMessage(msg_id, msg_tp, peer_id,from_id,to_id,from_name,to_name,msg_time, context, is_read)"
      "\tvalues(?,?,?,?,?,?,?,?,?,?)\t");
}

void InsertMessage(IBPP::Statement& st, const std::string& id, int peer, int secondsFromStart) {
  const int minutes = secondsFromStart / 60;
  st->Set(1, id);
  st->Set(2, static_cast<int32_t>(kFriendConversation));
  st->Set(3, static_cast<int32_t>(peer));
  st->Set(4, static_cast<int32_t>(kUser));
  st->Set(5, static_cast<int32_t>(peer));
  st->Set(6, std::string("Ann Example"));
  st->Set(7, std::string("Bob Example"));
  st->Set(8, IBPP::Timestamp(2023, 1 + minutes / (60 * 24 * 28) % 12, 1 + minutes / (60 * 24) % 28,
                             minutes / 60 % 24, minutes % 60, secondsFromStart % 60));
  st->Set(9, std::string("See you at the meeting at ten, room 4 \xe4\xb8\xad"));
  st->Set(10, false);
  st->Execute();
}

int ReadConversation(LocalDB& db, int peer) {
  IBPP::Transaction tr = db.BeginTransaction(1);
  IBPP::Statement s = db.CreateStatement(tr);
  s->Prepare("select * from tMessage where peer_id=? and msg_tp=? order by msg_time");
  s->Set(1, static_cast<int32_t>(peer));
  s->Set(2, static_cast<int32_t>(kFriendConversation));
  s->Execute();
  int rows = 0;
  std::string text;
  int32_t number = 0;
  IBPP::Timestamp time;
  bool flag = false;
  while (s->Fetch()) {
    for (int c : {1, 6, 7, 9}) s->Get(c, text);
    for (int c : {2, 3, 4, 5}) s->Get(c, number);
    s->Get(8, time);
    s->Get(10, flag);
    ++rows;
  }
  return rows;
}

}  // namespace LocalDbBench

namespace {

using namespace LocalDbBench;

// Rows of the insert measures (a smoke run only shows that they work).
int Rows() { return Bench::Smoke() ? 100 : 5000; }
constexpr int kHistoryRows = 10000;
constexpr int kHistoryPeer = 77;

DB::tMessage Row(int peer, int n) {
  DB::tMessage row;
  row.msg_id = L"{bench-" + std::to_wstring(peer) + L"-" + std::to_wstring(n) + L"}";
  row.msg_tp = kFriendConversation;
  row.peer_id = peer;
  row.from_id = kUser;
  row.to_id = peer;
  row.from_name = L"Ann Example";
  row.to_name = L"Bob Example";
  row.msg_time = 1700000000 + n;
  row.context = L"See you at the meeting at ten, room 4 \u4e2d";
  return row;
}

// The row's values bound to the prepared insert as the kit takes them.
void BindRaw(IBPP::Statement& st, int peer, int n) {
  InsertMessage(st, "{bench-" + std::to_string(peer) + "-" + std::to_string(n) + "}", peer, n);
}

// Each body stores Rows() rows of a peer of its own and removes them again outside the timing.
template <class Store>
void Inserts(benchmark::State& st, int peer, Store store) {
  Db();
  for (auto _ : st) {
    try {
      store(peer);
    } catch (const IBPP::Exception& e) {
      return st.SkipWithError(e.what());
    }
    st.PauseTiming();
    Exec("delete from tMessage where peer_id=" + std::to_string(peer));
    st.ResumeTiming();
  }
  st.SetItemsProcessed(st.iterations() * Rows());
}

void RowApi(int peer) {
  for (int n = 0; n < Rows(); ++n) {
    DB::tMessage row = Row(peer, n);
    Db().Insert(row);
  }
}

// As the managers store a list from the servers: every row's own Insert (its key looked up
// first) on one statement of one transaction.
void RowsInOneTransaction(int peer) {
  IBPP::Transaction tr = Db().BeginTransaction(0);
  IBPP::Statement st = Db().CreateStatement(tr);
  for (int n = 0; n < Rows(); ++n) {
    DB::tMessage row = Row(peer, n);
    row.Insert(st);
  }
  tr->Commit();
}

void OneTransaction(int peer) {
  IBPP::Transaction tr = Db().BeginTransaction(0);
  IBPP::Statement st = Db().CreateStatement(tr);
  PrepareInsert(st);
  for (int n = 0; n < Rows(); ++n) BindRaw(st, peer, n);
  tr->Commit();
}

void CommitPerRow(int peer) {
  for (int n = 0; n < Rows(); ++n) {
    IBPP::Transaction tr = Db().BeginTransaction(0);
    IBPP::Statement st = Db().CreateStatement(tr);
    PrepareInsert(st);
    BindRaw(st, peer, n);
    tr->Commit();
  }
}

void FillHistory() {
  static const bool filled = [] {
    IBPP::Transaction tr = Db().BeginTransaction(0);
    IBPP::Statement st = Db().CreateStatement(tr);
    PrepareInsert(st);
    for (int n = 0; n < kHistoryRows; ++n) BindRaw(st, kHistoryPeer, n);
    tr->Commit();
    return true;
  }();
  (void)filled;
}

void HistoryOurs(benchmark::State& st) {
  FillHistory();
  for (auto _ : st) {
    const auto rows = CommonMgr::Instance()->funcDB_GetMessages(kHistoryPeer, kFriendConversation);
    if (rows.size() != static_cast<size_t>(kHistoryRows)) return st.SkipWithError("rows missing");
  }
  st.SetItemsProcessed(st.iterations() * kHistoryRows);
}

void HistoryRaw(benchmark::State& st) {
  FillHistory();
  for (auto _ : st) {
    if (ReadConversation(Db(), kHistoryPeer) != kHistoryRows) return st.SkipWithError("rows missing");
  }
  st.SetItemsProcessed(st.iterations() * kHistoryRows);
}

// The user's existing file opened as at login (tables checked), and the same file attached bare.
void OpenOurs(benchmark::State& st) {
  Db().Shutdown();
  for (auto _ : st) {
    LocalDB::Instance().Startup(kUser);
    LocalDB::Instance().Shutdown();
  }
}

void OpenBare(benchmark::State& st) {
  Db().Shutdown();
  const std::wstring folder = GetUserDataFolder(kUser, nullptr, L"Quarne");
  const std::string file = Platform::WideToUtf8(folder + std::to_wstring(kUser) + L".fdb");
  const DB::Credentials credentials = DB::ReadCredentials();
  for (auto _ : st) {
    IBPP::Database db = IBPP::DatabaseFactory("", file, credentials.user, credentials.password, "", "", "");
    db->Connect();
    db->Disconnect();
  }
}

// A user's first login: the file created with every table, against creating a bare file.
void CreateOurs(benchmark::State& st) {
  Db().Shutdown();
  static int users = kUser + 100;
  for (auto _ : st) {
    LocalDB::Instance().Startup(++users);
    LocalDB::Instance().Shutdown();
  }
}

void CreateBare(benchmark::State& st) {
  const DB::Credentials credentials = DB::ReadCredentials();
  static int files = 0;
  for (auto _ : st) {
    const std::string file = TestEnv::Root() + "/tmp/bare" + std::to_string(++files) + ".fdb";
    IBPP::Database db = IBPP::DatabaseFactory(DB::kServerName, file, credentials.user, credentials.password, "",
                                              DB::kCreateCharSet, DB::kCreateParams);
    db->Create(DB::kDialect);
    db->Connect();
    db->Disconnect();
  }
}

void RegisterMeasures() {
  const Bench::Goal rowGoal{Bench::Goal::AtLeast, 0.8};
  Bench::Add({"db_insert_5000_row_api_vs_one_transaction", [](benchmark::State& st) { Inserts(st, 1, RowApi); },
              [](benchmark::State& st) { Inserts(st, 2, OneTransaction); }, "/s", rowGoal, 1});
  Bench::Add({"db_insert_5000_row_api_vs_commit_per_row", [](benchmark::State& st) { Inserts(st, 3, RowApi); },
              [](benchmark::State& st) { Inserts(st, 4, CommitPerRow); }, "/s", rowGoal, 1});
  Bench::Add({"db_insert_5000_rows_in_one_transaction",
              [](benchmark::State& st) { Inserts(st, 5, RowsInOneTransaction); },
              [](benchmark::State& st) { Inserts(st, 6, OneTransaction); }, "/s", rowGoal, 1});
  Bench::Add({"db_history_10000_rows", HistoryOurs, HistoryRaw, "/s", {Bench::Goal::AtLeast, 0.8}, 3});
  Bench::Add({"db_open_at_login_vs_attach", OpenOurs, OpenBare, "ms", {}, 5});
  Bench::Add({"db_create_at_first_login_vs_create", CreateOurs, CreateBare, "ms", {Bench::Goal::AtMost, 3.0}, 2});
  RegisterScaleMeasures();
  Bench::Note("localdb: rows per second; the row API is LocalDB::Insert of a tMessage (a transaction and commit of its own), "
              "the rows in one transaction each row's Insert on one statement, the "
              "baselines the same INSERT through the kit");
}

}  // namespace

int main(int argc, char** argv) { return Bench::Main(argc, argv, "LocalDb", RegisterMeasures); }
