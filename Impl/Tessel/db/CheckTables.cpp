// The schema check of LocalDB: every table of the catalogue against the version it was created
// with, as tVersion records it.
#include <cctype>
#include <vector>

#include "Common/LogHelper.h"
#include "Platform/kernel/CodePages.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/TableCatalogue.h"
#include "Tessel/db/tVersion.h"

namespace {

const int kErrorLevel = 1;

bool TableExists(IBPP::Statement& st, const std::string& table) {
  // Names written without quotes are stored in upper case.
  std::string stored;
  for (char c : table) stored += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  st->Prepare("select 1 from rdb$relations where rdb$relation_name = ?");
  st->Set(1, stored);
  st->Execute();
  return st->Fetch();
}

DB::tVersion VersionRow(const TableDefinition& table) {
  DB::tVersion row;
  row.name = Platform::Utf8ToWide(table.Name());
  row.tver = table.Version();
  return row;
}

}  // namespace

void LocalDB::CheckTables() {
  std::vector<const TableDefinition*> recreate, create;
  {
    IBPP::Transaction tr = BeginTransaction(1);
    IBPP::Statement st = CreateStatement(tr);
    for (const TableDefinition* table = TableDefinition::Head(); table; table = table->Next()) {
      if (table == &DB::tVersionTable) continue;
      st->Prepare("select * from tVersion where name=?");
      st->Set(1, table->Name());
      st->Execute();
      if (!st->Fetch()) {
        create.push_back(table);
        continue;
      }
      DB::tVersion stored;
      stored.Fetch(st);
      if (stored.tver != table->Version()) recreate.push_back(table);
    }
    // Creating such a table fails and stops the start-up; say why before the engine's error does.
    for (const TableDefinition* table : create) {
      if (!TableExists(st, table->TableName())) continue;
      CLogHelper::Log(kErrorLevel, L"LocalDB::CheckTables()",
                      L"Table %s exists but tVersion has no row \"%s\" for it; the database cannot be started",
                      table->TableName().c_str(), table->Name().c_str());
    }
  }
  IBPP::Transaction tr = BeginTransaction(0);
  IBPP::Statement st = CreateStatement(tr);
  for (const TableDefinition* table : recreate) {
    st->ExecuteImmediate("drop table " + table->TableName());
    st->ExecuteImmediate(table->CreateText());
    VersionRow(*table).Update(st);
  }
  for (const TableDefinition* table : create) {
    st->ExecuteImmediate(table->CreateText());
    VersionRow(*table).Insert(st);
  }
  tr->Commit();
}
