#include "Tessel/db/RowFind.h"

namespace DB {

bool ExecuteFind(IBPP::Statement& st, ITable& row) {
  st->Execute();
  if (!st->Fetch()) return false;
  row.Fetch(st);
  return true;
}

}  // namespace DB
