// How a row's columns are bound, read and named. A row lists its columns once, in table order, in
// a static Columns(self, visitor) calling v(name, member) or v(name, member, kKey); the helpers
// here turn that list into the parameter order of its insert and update texts and the column
// order of its fetch, so the three cannot disagree. The statement texts stay literal in the row;
// the list's names are there to check them against.
//
// Members bind by their type (see RowBinding.h): texts as UTF-8, numbers and flags as they are;
// a time member is listed as Time(member), since it has the type of a 64-bit count.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "Tessel/db/RowBinding.h"

namespace DB {

enum ColumnRole { kValue, kKey };

// A time member (seconds since 1970 UTC), bound and read as a timestamp.
template <class T>
struct TimeColumn {
  T& time;
};
template <class T>
TimeColumn<T> Time(T& time) {
  return {time};
}

// Binds the columns of one role (or all of them, in list order) from parameter `next` on.
class ColumnBinder {
 public:
  enum Which { kAll, kValues, kKeys };
  ColumnBinder(IBPP::Statement& st, Which which, int next) : st_(st), which_(which), next_(next) {}

  template <class T>
  void operator()(const char*, const T& value, ColumnRole role = kValue) {
    if (!Takes(role)) return;
    if constexpr (std::is_same_v<T, std::wstring>) {
      BindText(st_, next_++, value);
    } else {
      st_->Set(next_++, value);
    }
  }
  template <class T>
  void operator()(const char*, TimeColumn<T> column, ColumnRole role = kValue) {
    if (Takes(role)) BindTime(st_, next_++, column.time);
  }
  int Next() const { return next_; }

 private:
  bool Takes(ColumnRole role) const { return which_ == kAll || (which_ == kKeys) == (role == kKey); }

  IBPP::Statement& st_;
  Which which_;
  int next_;
};

// Reads the statement's current row, every column in list order.
class ColumnReader {
 public:
  explicit ColumnReader(IBPP::Statement& st) : st_(st) {}

  template <class T>
  void operator()(const char*, T& value, ColumnRole = kValue) {
    if constexpr (std::is_same_v<T, std::wstring>) {
      value = ReadText(st_, next_++);
    } else {
      st_->Get(next_++, value);
    }
  }
  template <class T>
  void operator()(const char*, TimeColumn<T> column, ColumnRole = kValue) {
    column.time = ReadTime(st_, next_++);
  }

 private:
  IBPP::Statement& st_;
  int next_ = 1;
};

// The column names of a list, in list order, keys marked.
struct ColumnName {
  std::string name;
  bool key;
};
class ColumnNamer {
 public:
  template <class T>
  void operator()(const char* name, const T&, ColumnRole role = kValue) {
    names_.push_back({name, role == kKey});
  }
  const std::vector<ColumnName>& Names() const { return names_; }

 private:
  std::vector<ColumnName> names_;
};

// Every column in list order from parameter 1 on, as an insert binds them.
template <class Row>
void BindAllColumns(IBPP::Statement& st, const Row& row) {
  ColumnBinder binder(st, ColumnBinder::kAll, 1);
  Row::Columns(row, binder);
}

template <class Row>
void InsertColumns(IBPP::Statement& st, const Row& row, const char* text) {
  st->Prepare(text);
  BindAllColumns(st, row);
  st->Execute();
}

// The row's update: the columns that are not the key, then the key.
template <class Row>
void UpdateColumns(IBPP::Statement& st, const Row& row, const char* text) {
  st->Prepare(text);
  ColumnBinder values(st, ColumnBinder::kValues, 1);
  Row::Columns(row, values);
  ColumnBinder keys(st, ColumnBinder::kKeys, values.Next());
  Row::Columns(row, keys);
  st->Execute();
}

// The key columns in list order from parameter 1 on, as a delete or a find by key binds them.
template <class Row>
void BindKeyColumns(IBPP::Statement& st, const Row& row) {
  ColumnBinder keys(st, ColumnBinder::kKeys, 1);
  Row::Columns(row, keys);
}

template <class Row>
void FetchColumns(IBPP::Statement& st, Row& row) {
  ColumnReader reader(st);
  Row::Columns(row, reader);
}

template <class Row>
std::vector<ColumnName> ColumnNames() {
  const Row row;
  ColumnNamer namer;
  Row::Columns(row, namer);
  return namer.Names();
}

}  // namespace DB
