// The rows that list their columns once: their literal insert, update and create texts name the
// listed columns in list order, and the key where each text expects it. A text and a list that
// disagree would store every value after the first difference in its neighbour's column.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "Tessel/db/RowColumns.h"
#include "Tessel/db/TableCatalogue.h"
#include "Tessel/db/tAutoText.h"
#include "Tessel/db/tDepartment.h"
#include "Tessel/db/tDepartmentMember.h"
#include "Tessel/db/tEntry.h"
#include "Tessel/db/tFileHistory.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/db/tFriendPhoto.h"
#include "Tessel/db/tGroup.h"
#include "Tessel/db/tGroupMember.h"
#include "Tessel/db/tInfo.h"
#include "Tessel/db/tMeeting.h"
#include "Tessel/db/tMessage.h"
#include "Tessel/db/tNeighbor.h"
#include "Tessel/db/tQuickText.h"
#include "Tessel/db/tVersion.h"

namespace {

using Names = std::vector<std::string>;

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Splits at `separator` outside parentheses.
Names Split(const std::string& s, const std::string& separator) {
  Names parts;
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '(') ++depth;
    if (s[i] == ')') --depth;
    if (depth == 0 && s.compare(i, separator.size(), separator) == 0) {
      parts.push_back(Trim(s.substr(start, i - start)));
      start = i + separator.size();
    }
  }
  parts.push_back(Trim(s.substr(start)));
  return parts;
}

std::string Between(const std::string& s, const std::string& open, const std::string& close) {
  const size_t from = s.find(open) + open.size();
  return s.substr(from, s.find(close, from) - from);
}

// "a = ?" -> "a".
std::string Assigned(const std::string& item) { return Trim(item.substr(0, item.find('='))); }

struct Listed {
  Names all, values, keys;
};

template <class Row>
Listed ListOf() {
  Listed listed;
  for (const DB::ColumnName& c : DB::ColumnNames<Row>()) {
    listed.all.push_back(c.name);
    (c.key ? listed.keys : listed.values).push_back(c.name);
  }
  return listed;
}

struct InsertText {
  Names columns;
  size_t params;
};
InsertText ParseInsert(const std::string& text) {
  const std::string values = text.substr(text.find("values"));
  return {Split(Between(text, "(", ")"), ","),
          static_cast<size_t>(std::count(values.begin(), values.end(), '?'))};
}

// The assigned columns, then the columns of the where clause.
std::pair<Names, Names> ParseUpdate(const std::string& text) {
  const size_t setAt = text.find(" set ") + 5, where = text.find("where");
  Names set, keys;
  for (const std::string& item : Split(text.substr(setAt, where - setAt), ",")) {
    set.push_back(Assigned(item));
  }
  for (const std::string& item : Split(text.substr(where + 5), " and ")) keys.push_back(Assigned(item));
  return {set, keys};
}

// The defined columns and the key, as a column's own "primary key" or a table constraint names it.
std::pair<Names, Names> ParseCreate(const std::string& text) {
  const size_t open = text.find('('), close = text.rfind(')');
  Names columns, keys;
  for (const std::string& item : Split(text.substr(open + 1, close - open - 1), ",")) {
    const std::string lower = Lower(item);
    const std::string name = item.substr(0, item.find(' '));
    if (lower.rfind("constraint", 0) == 0) {
      for (const std::string& key : Split(Between(item, "key(", ")"), ",")) keys.push_back(key);
      continue;
    }
    columns.push_back(name);
    if (lower.find("primary key") != std::string::npos) keys.push_back(name);
  }
  return {columns, keys};
}

std::string CreateTextOf(const std::string& name) {
  for (const TableDefinition* t = TableDefinition::Head(); t; t = t->Next()) {
    if (t->Name() == name) return t->CreateText();
  }
  ADD_FAILURE() << "no table " << name;
  return "create table x()";
}

struct RowCase {
  const char* table;
  Listed listed;
  const char* insert;
  const char* update;  // null for a row whose update binds other than its listed columns
};

template <class Row>
RowCase Case(const char* table) {
  return {table, ListOf<Row>(), Row::kInsertText, Row::kUpdateText};
}

TEST(RowColumns, InsertUpdateAndCreateTextsFollowTheColumnList) {
  const RowCase cases[] = {
      Case<DB::tFriend>("tFriend"),
      Case<DB::tGroupMember>("tGroupMember"),
      Case<DB::tDepartmentMember>("tDepartmentMember"),
      Case<DB::tDepartment>("tDepartment"),
      Case<DB::tGroup>("tGroup"),
      Case<DB::tMeeting>("tMeeting"),
      Case<DB::tNeighbor>("tNeighbor"),
      Case<DB::tVersion>("tVersion"),
      Case<DB::tAutoText>("tAutoText"),
      Case<DB::tFileHistory>("tFileHistory"),
      Case<DB::tMessage>("tMessage"),
      Case<DB::tEntry>("tEntry"),
      Case<DB::tFriendPhoto>("tFriendPhoto"),
      {"tInfo", ListOf<DB::tInfo>(), DB::tInfo::kInsertText, nullptr},
      {"tQuickTemplate", ListOf<DB::tQuickText>(), DB::tQuickText::kInsertText, nullptr},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.table);
    ASSERT_FALSE(c.listed.keys.empty());
    const InsertText insert = ParseInsert(c.insert);
    EXPECT_EQ(c.listed.all, insert.columns);
    EXPECT_EQ(c.listed.all.size(), insert.params);
    if (c.update) {
      const auto [set, where] = ParseUpdate(c.update);
      EXPECT_EQ(c.listed.values, set);
      EXPECT_EQ(c.listed.keys, where);
    }
    const auto [defined, key] = ParseCreate(CreateTextOf(c.table));
    EXPECT_EQ(c.listed.all, defined);
    // Some tables declare no key; the one they are updated by is then the row's alone.
    if (!key.empty()) {
      EXPECT_EQ(c.listed.keys, key);
    }
  }
}

// An update that sets some columns and selects by others names them in the text's order, each a
// column of the list.
TEST(RowColumns, AnUpdateOfNamedColumnsFollowsItsText) {
  const auto [set, where] = ParseUpdate(DB::tInfo::kUpdateText);
  Names named = set;
  named.insert(named.end(), where.begin(), where.end());
  EXPECT_EQ(named, Names(std::begin(DB::tInfo::kUpdateColumns), std::end(DB::tInfo::kUpdateColumns)));
  const Names all = ListOf<DB::tInfo>().all;
  for (const std::string& name : named) {
    EXPECT_NE(std::find(all.begin(), all.end(), name), all.end()) << name;
  }
}

}  // namespace
