// How a row's columns are bound, read and named. A row lists its columns once, in table order, in
// a static Columns(self, visitor) calling v(name, member) or v(name, member, kKey); the helpers
// here turn that list into the parameter order of its insert and update texts and the column
// order of its fetch, so the three cannot disagree. The statement texts stay literal in the row;
// the list's names are there to check them against.
//
// Members bind by their type (see RowBinding.h): texts as UTF-8, numbers and flags as they are;
// a time member is listed as Time(member), since it has the type of a 64-bit count, a network
// address as Address(member) and a byte string (a picture) as Blob(member).
#pragma once

#include <cstddef>
#include <cstring>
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

// A network address member, stored as its text.
template <class T>
struct AddressColumn {
  T& address;
};
template <class T>
AddressColumn<T> Address(T& address) {
  return {address};
}

// A byte-string member, stored as a blob in pieces (null when empty).
template <class T>
struct BlobColumn {
  T& bytes;
};
template <class T>
BlobColumn<T> Blob(T& bytes) {
  return {bytes};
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
  template <class T>
  void operator()(const char*, AddressColumn<T> column, ColumnRole role = kValue) {
    if (Takes(role)) BindAddress(st_, next_++, column.address);
  }
  template <class T>
  void operator()(const char*, BlobColumn<T> column, ColumnRole role = kValue) {
    if (Takes(role)) BindBytes(st_, next_++, column.bytes);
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
  template <class T>
  void operator()(const char*, AddressColumn<T> column, ColumnRole = kValue) {
    ReadAddress(st_, next_++, &column.address);
  }
  template <class T>
  void operator()(const char*, BlobColumn<T> column, ColumnRole = kValue) {
    column.bytes = ReadBytes(st_, next_++);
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

// Passes on to `binder` only the column named `wanted`.
template <class Binder>
class NamedColumn {
 public:
  NamedColumn(const char* wanted, Binder& binder) : wanted_(wanted), binder_(binder) {}
  template <class T>
  void operator()(const char* name, const T& value, ColumnRole = kValue) {
    if (std::strcmp(name, wanted_) != 0) return;
    found_ = true;
    binder_(name, value);
  }
  bool Found() const { return found_; }

 private:
  const char* wanted_;
  Binder& binder_;
  bool found_ = false;
};

// The named columns of the list from parameter 1 on, in the order of `names`: for a statement
// that sets some columns and selects by others than the row's key. A name the list lacks raises
// the kit's LogicException.
template <class Row, size_t N>
void BindNamedColumns(IBPP::Statement& st, const Row& row, const char* const (&names)[N]) {
  ColumnBinder binder(st, ColumnBinder::kAll, 1);
  for (const char* name : names) {
    NamedColumn<ColumnBinder> only(name, binder);
    Row::Columns(row, only);
    if (!only.Found()) throw IBPP::LogicException("DB::BindNamedColumns", std::string("no column ") + name);
  }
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
