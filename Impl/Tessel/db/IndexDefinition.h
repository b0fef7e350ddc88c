// The descriptor of one index of the local database: its version, its name (also the name of its
// tVersion row) and the text that creates it on its table. Indexes serve the queries the client
// makes; they change no table, so a file stays readable by builds that know none of them (those
// leave the rows of names they do not know alone). Like the tables, every descriptor links
// itself in front of one process-wide list while the program starts.
#pragma once

#include <string>

class TableDefinition;

class IndexDefinition {
 public:
  IndexDefinition(int version, const char* name, const TableDefinition& table, const char* createText);
  IndexDefinition(const IndexDefinition&) = delete;
  IndexDefinition& operator=(const IndexDefinition&) = delete;

  static const IndexDefinition* Head() { return head_; }
  const IndexDefinition* Next() const { return next_; }

  int Version() const { return version_; }
  const std::string& Name() const { return name_; }
  const TableDefinition& Table() const { return table_; }
  const std::string& CreateText() const { return createText_; }

 private:
  static const IndexDefinition* head_;

  int version_;
  std::string name_;
  const TableDefinition& table_;
  std::string createText_;
  const IndexDefinition* next_;
};
