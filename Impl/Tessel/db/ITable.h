// What every row type of the local database shares: one row held by value, and the SQL of its
// single-row operations. The caller owns the transaction behind the statement; no operation
// starts, commits or rolls back, and every kit failure leaves as the kit's exception.
#pragma once

#include "Platform/ibpp/Ibpp.h"

namespace DB {

class ITable {
 public:
  // Prepares the row's insert text, binds every column, executes.
  virtual void Insert(IBPP::Statement& st) = 0;
  // Binds the non-key columns, then the key.
  virtual void Update(IBPP::Statement& st) = 0;
  virtual void Delete(IBPP::Statement& st) = 0;
  // Reads the statement's current row (a "select *", columns in table order).
  virtual void Fetch(IBPP::Statement& st) = 0;
  // Looks the row up by its key; true (and the row filled) when it is stored.
  virtual bool Find(IBPP::Statement& st) = 0;

 protected:
  // Rows are values, copied and held in containers, never deleted through the interface.
  ITable() = default;
  ITable(const ITable&) = default;
  ITable& operator=(const ITable&) = default;
  ~ITable() = default;
};

}  // namespace DB
