// A started LocalDB of the test's own user folders, with the log recorded and small queries.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Platform/ibpp/Ibpp.h"
#include "RecordedLog.h"
#include "Tessel/db/IndexDefinition.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/TableCatalogue.h"

class LocalDbFixture : public ::testing::Test {
 protected:
  void TearDown() override { LocalDB::Instance().Shutdown(); }

  static std::string FilePath(int userId) {
    const std::string id = std::to_string(userId);
    return TestEnv::Root() + "/home/Documents/Quarne/" + id + "/" + id + ".fdb";
  }

  // Runs a statement that changes data, committed at once.
  static void Exec(const std::string& sql) {
    IBPP::Transaction tr = LocalDB::Instance().BeginTransaction(0);
    IBPP::Statement st = LocalDB::Instance().CreateStatement(tr);
    st->Execute(sql);
    tr->Commit();
  }

  // The first column of the first row of a select, as an integer (-1 when there is no row).
  static int Scalar(const std::string& sql) {
    IBPP::Transaction tr = LocalDB::Instance().BeginTransaction(1);
    IBPP::Statement st = LocalDB::Instance().CreateStatement(tr);
    st->Execute(sql);
    int32_t value = -1;
    if (st->Fetch()) st->Get(1, value);
    return value;
  }

  // Name -> integer of a two-column select.
  static std::map<std::string, int> Pairs(const std::string& sql) {
    IBPP::Transaction tr = LocalDB::Instance().BeginTransaction(1);
    IBPP::Statement st = LocalDB::Instance().CreateStatement(tr);
    st->Execute(sql);
    std::map<std::string, int> pairs;
    while (st->Fetch()) {
      std::string name;
      int32_t value = 0;
      st->Get(1, name);
      st->Get(2, value);
      pairs[name] = value;
    }
    return pairs;
  }

  static std::map<std::string, int> Versions() { return Pairs("select name, tver from tVersion"); }
  // The version rows of the catalogue: one per table but tVersion, one per index.
  static std::map<std::string, int> CatalogueVersions() {
    std::map<std::string, int> rows;
    for (const TableDefinition* t = TableDefinition::Head(); t; t = t->Next()) {
      if (t != &DB::tVersionTable) rows[t->Name()] = t->Version();
    }
    for (const IndexDefinition* i = IndexDefinition::Head(); i; i = i->Next()) rows[i->Name()] = i->Version();
    return rows;
  }
  // Every user table with its relation id, which a drop and create changes.
  static std::map<std::string, int> Tables() {
    return Pairs("select trim(rdb$relation_name), rdb$relation_id from rdb$relations "
                 "where coalesce(rdb$system_flag, 0) = 0");
  }

  RecordedLog log_;
};
