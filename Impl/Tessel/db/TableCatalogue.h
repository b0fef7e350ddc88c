// The tables of the local database. Their descriptors are defined in one place so that they
// register in a fixed order (the order the schema check visits them in, last first).
#pragma once

#include "Tessel/db/TableDefinition.h"

namespace DB {

// The table of schema versions: created with every new file, skipped by the schema check.
extern const TableDefinition tVersionTable;

}  // namespace DB
