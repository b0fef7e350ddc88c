// How every query of CommonMgr meets the database: one transaction and one statement of its own,
// committed at the end when it writes, and a database error caught, logged at level 1 under the
// query's name as "Error %s" and turned into the query's failure value.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Platform/ibpp/Ibpp.h"
#include "Tessel/db/LocalDB.h"

namespace CommonMgrQuery {

enum Access { kWrite = 0, kRead = 1 };

void LogError(const wchar_t* method, const IBPP::Exception& e);

// Runs `work` on a statement of a new transaction; true when it ran (and a write was committed).
// On a database error nothing of the transaction is kept.
template <class Work>
bool Run(const wchar_t* method, Access access, Work work) {
  try {
    IBPP::Transaction tr = LocalDB::Instance().BeginTransaction(access);
    IBPP::Statement st = LocalDB::Instance().CreateStatement(tr);
    work(st);
    if (access == kWrite) tr->Commit();
    return true;
  } catch (const IBPP::Exception& e) {
    LogError(method, e);
    return false;
  }
}

// Every result row of the executed statement, read into a fresh row and handed to `add`, which
// may take it.
template <class Row, class Add>
void FetchAll(IBPP::Statement& st, Add add) {
  while (st->Fetch()) {
    Row row;
    row.Fetch(st);
    add(row);
  }
}

inline void NoParameters(IBPP::Statement&) {}

// A read-only select: every row in the order read; `bind` binds the parameters of the prepared
// text.
template <class Row, class Bind>
std::vector<Row> SelectVector(const wchar_t* method, const std::string& sql, Bind bind) {
  std::vector<Row> rows;
  Run(method, kRead, [&](IBPP::Statement& st) {
    st->Prepare(sql);
    bind(st);
    st->Execute();
    FetchAll<Row>(st, [&](Row& row) { rows.push_back(std::move(row)); });
  });
  return rows;
}

// The same keyed by `key` of each row; the first row read for a key is kept.
template <class Row, class Bind, class Key>
std::map<int, Row> SelectMap(const wchar_t* method, const std::string& sql, Bind bind, Key key) {
  std::map<int, Row> rows;
  Run(method, kRead, [&](IBPP::Statement& st) {
    st->Prepare(sql);
    bind(st);
    st->Execute();
    FetchAll<Row>(st, [&](Row& row) {
      const int id = key(row);
      rows.emplace(id, std::move(row));
    });
  });
  return rows;
}

}  // namespace CommonMgrQuery
