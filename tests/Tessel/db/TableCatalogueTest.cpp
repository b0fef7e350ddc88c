// The catalogue of tables and the schema check that follows their versions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LocalDbFixture.h"
#include "Tessel/db/TableCatalogue.h"

namespace {

TEST(TableCatalogue, VisitsTheTablesLastRegisteredFirst) {
  const struct {
    const char* name;
    int version;
    const char* table;
  } expected[] = {{"tVersion", 1, "tVersion"},
                  {"tQuickTemplate", 1, "tQuickText"},
                  {"tNeighbor", 1, "tNeighbor"},
                  {"tMessage", 6, "tMessage"},
                  {"tMeeting", 5, "tMeeting"},
                  {"tGroupMember", 10, "tGroupMember"},
                  {"tGroup", 6, "tGroup"},
                  {"tFriendPhoto", 5, "tFriendPhoto"},
                  {"tFriend", 22, "tFriend"},
                  {"tFileHistory", 9, "tFileHistory"},
                  {"tEntry", 4, "tEntry"},
                  {"tDepartmentMember", 10, "tDepartmentMember"},
                  {"tDepartment", 1, "tDepartment"},
                  {"tAutoText", 9, "tAutoText"},
                  {"tMeetingQuestionMember", 1, "tMeetingQuestionMember"},
                  {"tMeetingQuestion", 1, "tMeetingQuestion"},
                  {"tInfo", 4, "tInfo"}};
  const TableDefinition* t = TableDefinition::Head();
  EXPECT_EQ(&DB::tVersionTable, t);
  for (const auto& e : expected) {
    ASSERT_NE(nullptr, t) << e.name;
    EXPECT_EQ(e.name, t->Name());
    EXPECT_EQ(e.version, t->Version()) << e.name;
    EXPECT_EQ(e.table, t->TableName());
    EXPECT_EQ(0u, t->CreateText().find(std::string("create table ") + e.table + "(")) << e.name;
    t = t->Next();
  }
  EXPECT_EQ(nullptr, t);
}

using TableCatalogueCheck = LocalDbFixture;

// Rows in three tables, then two stored versions changed: one lower, and the quick-text table's
// (registered under another name than the table it creates) higher.
TEST_F(TableCatalogueCheck, VersionChangeDropsAndRecreatesOnlyThatTableEmpty) {
  LocalDB::Instance().Startup(30);
  Exec("insert into tNeighbor(user_id, inner_ip) values(1, 2)");
  Exec("insert into tQuickText(quick_text) values('hello')");
  Exec("insert into tEntry(entry_addr, server_id, isp_id, entry_type) values('127.0.0.1:1', 1, 0, 'MSGR')");
  Exec("update tVersion set tver = 0 where name = 'tNeighbor'");
  Exec("update tVersion set tver = 7 where name = 'tQuickTemplate'");
  const std::map<std::string, int> tablesBefore = Tables();
  LocalDB::Instance().Shutdown();

  LocalDB::Instance().Startup(30);
  EXPECT_EQ(0, Scalar("select count(*) from tNeighbor"));
  EXPECT_EQ(0, Scalar("select count(*) from tQuickText"));
  EXPECT_EQ(1, Scalar("select count(*) from tEntry"));
  const std::map<std::string, int> versions = Versions();
  EXPECT_EQ(1, versions.at("tNeighbor"));
  EXPECT_EQ(1, versions.at("tQuickTemplate"));
  EXPECT_EQ(0u, versions.count("tQuickText"));
  std::map<std::string, int> tablesAfter = Tables();
  for (const auto& [table, id] : tablesBefore) {
    const bool recreated = table == "TNEIGHBOR" || table == "TQUICKTEXT";
    EXPECT_EQ(recreated, tablesAfter.at(table) != id) << table;
  }
}

TEST_F(TableCatalogueCheck, TableWithoutVersionRowFailsTheStartupVisiblyAndStoresNothing) {
  LocalDB::Instance().Startup(31);
  Exec("insert into tNeighbor(user_id, inner_ip) values(1, 2)");
  Exec("insert into tEntry(entry_addr, server_id, isp_id, entry_type) values('127.0.0.1:1', 1, 0, 'MSGR')");
  Exec("delete from tVersion where name = 'tNeighbor'");
  Exec("update tVersion set tver = 3 where name = 'tEntry'");
  LocalDB::Instance().Shutdown();
  log_.Clear();

  EXPECT_THROW(LocalDB::Instance().Startup(31), IBPP::SQLException);
  EXPECT_FALSE(LocalDB::Instance().Started());
  const auto lines = log_.Find(L"LocalDB::CheckTables()", L"tNeighbor");
  ASSERT_EQ(1u, lines.size());
  EXPECT_EQ(1, lines[0].level);
  EXPECT_EQ(0u, log_.Find(L"LocalDB::Startup()", L"Sucess!").size());

  // The handle stays held after the failure: the drop and create of tEntry were rolled back.
  EXPECT_EQ(1, Scalar("select count(*) from tEntry"));
  EXPECT_EQ(1, Scalar("select count(*) from tNeighbor"));
  EXPECT_EQ(3, Versions().at("tEntry"));
  EXPECT_EQ(0u, Versions().count("tNeighbor"));
}

}  // namespace
