#include "Tessel/db/RowFind.h"

namespace DB {

namespace {
// isc_unique_key_violation (a primary or unique key) and isc_no_dup (a unique index).
const int kUniqueKeyViolation = 335544665;
const int kDuplicateInIndex = 335544349;
}  // namespace

bool ExecuteFind(IBPP::Statement& st, ITable& row) {
  st->Execute();
  if (!st->Fetch()) return false;
  row.Fetch(st);
  return true;
}

bool IsDuplicateKey(const IBPP::SQLException& e) {
  return e.EngineCode() == kUniqueKeyViolation || e.EngineCode() == kDuplicateInIndex;
}

}  // namespace DB
