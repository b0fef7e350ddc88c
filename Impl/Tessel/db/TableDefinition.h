// The descriptor of one table of the local database: its schema version, its registered name (the
// name of its tVersion row and of "drop table") and the text that creates it. Every descriptor
// links itself in front of one process-wide list while the program starts, so the list runs from
// the last registered table to the first; it is not changed afterwards.
#pragma once

#include <string>

class TableDefinition {
 public:
  TableDefinition(int version, const char* name, const char* createText);
  TableDefinition(const TableDefinition&) = delete;
  TableDefinition& operator=(const TableDefinition&) = delete;

  // The most recently registered descriptor; null before any.
  static const TableDefinition* Head() { return head_; }
  const TableDefinition* Next() const { return next_; }

  int Version() const { return version_; }
  const std::string& Name() const { return name_; }
  const std::string& CreateText() const { return createText_; }
  // The table that the create text makes, which "drop table" must name: not always the
  // registered name (the quick-text table is registered as "tQuickTemplate" but is tQuickText).
  const std::string& TableName() const { return tableName_; }

 private:
  static const TableDefinition* head_;

  int version_;
  std::string name_;
  std::string createText_;
  std::string tableName_;
  const TableDefinition* next_;
};
