// The end of every row's Find: run the prepared and bound select, and read its first result row
// into the row.
#pragma once

#include "Tessel/db/ITable.h"

namespace DB {

// True, and the row filled, when the select gives a row; false, and the row untouched, otherwise.
bool ExecuteFind(IBPP::Statement& st, ITable& row);

// The engine refused a row because its key (or another unique value) is stored already; the
// transaction goes on without it.
bool IsDuplicateKey(const IBPP::SQLException& e);

}  // namespace DB
