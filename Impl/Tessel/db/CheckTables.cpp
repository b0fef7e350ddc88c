// The schema of LocalDB: every table of the catalogue against the version it was created with, as
// tVersion records it, and the indexes of the catalogue beside them; or, in a new file, all of it
// made at once.
#include <cctype>
#include <vector>

#include "Common/LogHelper.h"
#include "Platform/kernel/CodePages.h"
#include "Tessel/db/IndexDefinition.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/TableCatalogue.h"
#include "Tessel/db/tVersion.h"

namespace {

const int kErrorLevel = 1;

// Names written without quotes are stored in upper case.
std::string Stored(const std::string& name) {
  std::string upper;
  for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

bool Exists(IBPP::Statement& st, const char* sql, const std::string& name) {
  st->Prepare(sql);
  st->Set(1, Stored(name));
  st->Execute();
  return st->Fetch();
}

bool TableExists(IBPP::Statement& st, const std::string& table) {
  return Exists(st, "select 1 from rdb$relations where rdb$relation_name = ?", table);
}

bool IndexExists(IBPP::Statement& st, const std::string& index) {
  return Exists(st, "select 1 from rdb$indices where rdb$index_name = ?", index);
}

DB::tVersion VersionRow(const std::string& name, int version) {
  DB::tVersion row;
  row.name = Platform::Utf8ToWide(name);
  row.tver = version;
  return row;
}

// The version tVersion holds for the name, or -1 when it holds none.
int StoredVersion(IBPP::Statement& st, const std::string& name) {
  st->Prepare("select * from tVersion where name=?");
  st->Set(1, name);
  st->Execute();
  if (!st->Fetch()) return -1;
  DB::tVersion stored;
  stored.Fetch(st);
  return stored.tver;
}

// What the check found to do, in catalogue order.
struct SchemaWork {
  std::vector<const TableDefinition*> recreate, create;
  // Each index to make with whether its version row is there (updated) or not (inserted), and
  // whether the index itself must go first (its table stays).
  struct Index {
    const IndexDefinition* index;
    bool hasRow;
    bool drop;
  };
  std::vector<Index> indexes;

  bool Empty() const { return recreate.empty() && create.empty() && indexes.empty(); }
  bool Remakes(const TableDefinition& table) const {
    for (const auto* list : {&recreate, &create}) {
      for (const TableDefinition* t : *list) {
        if (t == &table) return true;
      }
    }
    return false;
  }
};

void FindTableWork(IBPP::Statement& st, SchemaWork& work) {
  for (const TableDefinition* table = TableDefinition::Head(); table; table = table->Next()) {
    if (table == &DB::tVersionTable) continue;
    const int stored = StoredVersion(st, table->Name());
    if (stored < 0) {
      work.create.push_back(table);
    } else if (stored != table->Version()) {
      work.recreate.push_back(table);
    }
  }
  // Creating such a table fails and stops the start-up; say why before the engine's error does.
  for (const TableDefinition* table : work.create) {
    if (!TableExists(st, table->TableName())) continue;
    CLogHelper::Log(kErrorLevel, L"LocalDB::CheckTables()",
                    L"Table %s exists but tVersion has no row \"%s\" for it; the database cannot be started",
                    table->TableName().c_str(), table->Name().c_str());
  }
}

// An index is derived from its table's rows, so one that is out of step is made again rather
// than refused: one of another version, one that is missing and one that exists without its row.
// A table made again here loses its indexes with it.
void FindIndexWork(IBPP::Statement& st, SchemaWork& work) {
  for (const IndexDefinition* index = IndexDefinition::Head(); index; index = index->Next()) {
    const int stored = StoredVersion(st, index->Name());
    const bool exists = !work.Remakes(index->Table()) && IndexExists(st, index->Name());
    if (exists && stored == index->Version()) continue;
    work.indexes.push_back({index, stored >= 0, exists});
  }
}

void DoWork(IBPP::Statement& st, const SchemaWork& work) {
  for (const TableDefinition* table : work.recreate) {
    st->ExecuteImmediate("drop table " + table->TableName());
    st->ExecuteImmediate(table->CreateText());
    VersionRow(table->Name(), table->Version()).Update(st);
  }
  for (const TableDefinition* table : work.create) {
    st->ExecuteImmediate(table->CreateText());
    VersionRow(table->Name(), table->Version()).Insert(st);
  }
  for (const SchemaWork::Index& i : work.indexes) {
    if (i.drop) st->ExecuteImmediate("drop index " + i.index->Name());
    st->ExecuteImmediate(i.index->CreateText());
    DB::tVersion row = VersionRow(i.index->Name(), i.index->Version());
    if (i.hasRow) {
      row.Update(st);
    } else {
      row.Insert(st);
    }
  }
}

}  // namespace

void LocalDB::CheckTables() {
  SchemaWork work;
  {
    IBPP::Transaction tr = BeginTransaction(1);
    IBPP::Statement st = CreateStatement(tr);
    FindTableWork(st, work);
    FindIndexWork(st, work);
  }
  // Nothing to change: no write transaction, whose commit would wait for a synchronous write.
  if (work.Empty()) return;
  IBPP::Transaction tr = BeginTransaction(0);
  IBPP::Statement st = CreateStatement(tr);
  DoWork(st, work);
  tr->Commit();
}

// The engine does not let a transaction write rows into a table it created itself, so the
// tables and indexes come in one transaction and their version rows in a second.
void LocalDB::CreateSchema(IBPP::Database& db) {
  {
    IBPP::Transaction tr = IBPP::TransactionFactory(db);
    tr->Start();
    IBPP::Statement st = IBPP::StatementFactory(db, tr);
    st->ExecuteImmediate(DB::tVersionTable.CreateText());
    for (const TableDefinition* table = TableDefinition::Head(); table; table = table->Next()) {
      if (table != &DB::tVersionTable) st->ExecuteImmediate(table->CreateText());
    }
    for (const IndexDefinition* index = IndexDefinition::Head(); index; index = index->Next()) {
      st->ExecuteImmediate(index->CreateText());
    }
    tr->Commit();
  }
  IBPP::Transaction tr = IBPP::TransactionFactory(db);
  tr->Start();
  IBPP::Statement st = IBPP::StatementFactory(db, tr);
  for (const TableDefinition* table = TableDefinition::Head(); table; table = table->Next()) {
    if (table != &DB::tVersionTable) VersionRow(table->Name(), table->Version()).Insert(st);
  }
  for (const IndexDefinition* index = IndexDefinition::Head(); index; index = index->Next()) {
    VersionRow(index->Name(), index->Version()).Insert(st);
  }
  tr->Commit();
}
