// The indexes of the local database: brought into files made before them, made again with a
// table that is, and chosen by the engine for the queries they serve.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "Common/Paths.h"
#include "LocalDbFixture.h"
#include "Platform/kernel/CodePages.h"
#include "Tessel/db/LocalDBSettings.h"

namespace {

using SchemaIndexes = LocalDbFixture;

// Every index of the catalogue, by its stored (upper-case) name.
std::set<std::string> CatalogueIndexes() {
  std::set<std::string> names;
  for (const IndexDefinition* i = IndexDefinition::Head(); i; i = i->Next()) {
    std::string upper;
    for (char c : i->Name()) upper += static_cast<char>(toupper(c));
    names.insert(upper);
  }
  return names;
}

// The catalogue's indexes the file has.
std::set<std::string> StoredIndexes() {
  IBPP::Transaction tr = LocalDB::Instance().BeginTransaction(1);
  IBPP::Statement st = LocalDB::Instance().CreateStatement(tr);
  st->Execute("select trim(rdb$index_name) from rdb$indices where coalesce(rdb$system_flag, 0) = 0");
  const std::set<std::string> catalogue = CatalogueIndexes();
  std::set<std::string> stored;
  while (st->Fetch()) {
    std::string name;
    st->Get(1, name);
    if (catalogue.count(name)) stored.insert(name);
  }
  return stored;
}

std::string PlanOf(const std::string& sql) {
  IBPP::Transaction tr = LocalDB::Instance().BeginTransaction(1);
  IBPP::Statement st = LocalDB::Instance().CreateStatement(tr);
  st->Prepare(sql);
  std::string plan;
  st->Plan(plan);
  return plan;
}

// A file as builds before the indexes made it: every table of the catalogue and its version row,
// and rows in two tables. Gives its tables with their relation ids.
std::map<std::string, int> MakeFileWithoutIndexes(int userId) {
  const std::wstring folder = GetUserDataFolder(userId, nullptr, L"Quarne");  // made when missing
  const std::string file = Platform::WideToUtf8(folder + std::to_wstring(userId) + L".fdb");
  IBPP::Database db =
      IBPP::DatabaseFactory("", file, "SYSDBA", "plumtiger", "", DB::kCreateCharSet, DB::kCreateParams);
  db->Create(DB::kDialect);
  db->Connect();
  const auto run = [&](const std::function<void(IBPP::Statement&)>& body) {
    IBPP::Transaction tr = IBPP::TransactionFactory(db);
    tr->Start();
    IBPP::Statement st = IBPP::StatementFactory(db, tr);
    body(st);
    tr->Commit();
  };
  run([](IBPP::Statement& st) { st->ExecuteImmediate(DB::tVersionTable.CreateText()); });
  run([](IBPP::Statement& st) {
    for (const TableDefinition* t = TableDefinition::Head(); t; t = t->Next()) {
      if (t == &DB::tVersionTable) continue;
      st->ExecuteImmediate(t->CreateText());
      st->Execute("insert into tVersion(name, tver) values('" + t->Name() + "', " + std::to_string(t->Version()) +
                  ")");
    }
  });
  run([](IBPP::Statement& st) {
    for (int n = 0; n < 50; ++n) {
      st->Execute("insert into tMessage values('id-" + std::to_string(n) + "', 3, " + std::to_string(n % 5) +
                  ", 1, 2, 'Ann', 'Bob', '2024-06-01 10:00:00', 'text " + std::to_string(n) + "', 'F')");
    }
    st->Execute("insert into tFriend(friend_id, email, email_addr, mobile, inner_id, nickname, flags, roles, symbol, "
                "mirror, cataname, fullname, realname, personmsg, moreinfo, avatar, online, status, msgrsvr_id, "
                "entry_addr, regist_time, login_time, mac_addr, device, msg_cnt, active_time, valid) values(7, '', "
                "'', '', '', 'Bob', 0, 0, 0, 0, '', 'Bob Example', '', '', '', '', 'F', 0, 0, '', 0, 0, '', 0, 3, "
                "'2024-06-01 10:00:00', 'T')");
  });
  std::map<std::string, int> tables;
  IBPP::Transaction tr = IBPP::TransactionFactory(db, IBPP::amRead);
  tr->Start();
  IBPP::Statement st = IBPP::StatementFactory(db, tr);
  st->Execute("select trim(rdb$relation_name), rdb$relation_id from rdb$relations "
              "where coalesce(rdb$system_flag, 0) = 0");
  while (st->Fetch()) {
    std::string name;
    int32_t id = 0;
    st->Get(1, name);
    st->Get(2, id);
    tables[name] = id;
  }
  return tables;
}

TEST_F(SchemaIndexes, AnOldFileGetsEveryIndexAtItsNextOpenWithItsRowsIntact) {
  const std::map<std::string, int> tablesBefore = MakeFileWithoutIndexes(40);
  ASSERT_EQ(17u, tablesBefore.size());

  LocalDB::Instance().Startup(40);
  EXPECT_EQ(CatalogueIndexes(), StoredIndexes());
  EXPECT_EQ(CatalogueVersions(), Versions());
  EXPECT_EQ(tablesBefore, Tables());  // no table made again
  EXPECT_EQ(50, Scalar("select count(*) from tMessage"));
  EXPECT_EQ(10, Scalar("select count(*) from tMessage where peer_id = 3"));
  EXPECT_EQ(3, Scalar("select msg_cnt from tFriend where friend_id = 7"));
  EXPECT_EQ(1u, log_.Find(L"LocalDB::Startup()", L"Sucess!").size());
}

TEST_F(SchemaIndexes, TheClientsQueriesRunOnThem) {
  LocalDB::Instance().Startup(41);
  const struct {
    const char* sql;
    const char* index;
  } cases[] = {
      {"select * from tMessage where peer_id=? and msg_tp=? order by msg_time", "IXMESSAGECONVERSATION"},
      {"update tMessage set is_read=? where peer_id=? and msg_tp=? and is_read<>?", "IXMESSAGECONVERSATION"},
      {"delete from tMessage where peer_id=? and msg_tp=? ", "IXMESSAGECONVERSATION"},
      {"select first 1 * from tMessage order by msg_time desc", "IXMESSAGENEWEST"},
      {"select first 1 * from tMessage where peer_id=? order by msg_time desc", "IXMESSAGEPEERNEWEST"},
      // The key's own index finds a message by its id.
      {"select * from tMessage where msg_id=? ", "RDB$PRIMARY"},
      {"select * from tFriend where valid=? and active_time>=?", "IXFRIENDRECENT"},
  };
  for (const auto& c : cases) {
    const std::string plan = PlanOf(c.sql);
    EXPECT_NE(std::string::npos, plan.find(c.index)) << c.sql << "\n" << plan;
    EXPECT_EQ(std::string::npos, plan.find("NATURAL")) << c.sql << "\n" << plan;
  }
}

// A table made again (its version changed) loses its indexes with it: they come back with it.
TEST_F(SchemaIndexes, ATableMadeAgainGetsItsIndexesBack) {
  LocalDB::Instance().Startup(42);
  Exec("insert into tMessage values('a', 3, 1, 1, 2, 'Ann', 'Bob', '2024-06-01 10:00:00', 'hello', 'F')");
  Exec("update tVersion set tver = 5 where name = 'tMessage'");
  LocalDB::Instance().Shutdown();

  LocalDB::Instance().Startup(42);
  EXPECT_EQ(0, Scalar("select count(*) from tMessage"));
  EXPECT_EQ(CatalogueIndexes(), StoredIndexes());
  EXPECT_EQ(CatalogueVersions(), Versions());
}

// An index out of step with its row is made again, never refused: the rows stay.
TEST_F(SchemaIndexes, AnIndexOutOfStepIsMadeAgain) {
  const struct {
    const char* what;
    const char* change;
  } cases[] = {
      {"another version", "update tVersion set tver = 0 where name = 'ixMessageConversation'"},
      {"a newer version", "update tVersion set tver = 9 where name = 'ixMessageNewest'"},
      {"missing", "drop index ixMessagePeerNewest"},
      {"without its row", "delete from tVersion where name = 'ixFriendRecent'"},
  };
  int user = 43;
  for (const auto& c : cases) {
    LocalDB::Instance().Startup(++user);
    Exec("insert into tMessage values('a', 3, 1, 1, 2, 'Ann', 'Bob', '2024-06-01 10:00:00', 'hello', 'F')");
    Exec(c.change);
    LocalDB::Instance().Shutdown();

    LocalDB::Instance().Startup(user);
    EXPECT_TRUE(LocalDB::Instance().Started()) << c.what;
    EXPECT_EQ(CatalogueIndexes(), StoredIndexes()) << c.what;
    EXPECT_EQ(CatalogueVersions(), Versions()) << c.what;
    EXPECT_EQ(1, Scalar("select count(*) from tMessage")) << c.what;
    LocalDB::Instance().Shutdown();
  }
}

}  // namespace
