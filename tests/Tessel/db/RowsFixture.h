// A started LocalDB of a user of its own for each test, and reads of stored columns by name, so
// a test sees where a row's members went, not only that they came back.
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "LocalDbFixture.h"
#include "Platform/kernel/CrtTime.h"

class RowsFixture : public LocalDbFixture {
 protected:
  void SetUp() override {
    static int users = 700;
    LocalDB::Instance().Startup(++users);
  }

  // Column expression and the text it must read as.
  using Expected = std::vector<std::pair<std::string, std::string>>;

  // The first row of `from` ("table where ...") read through each expression as text.
  static void ExpectColumns(const std::string& from, const Expected& columns) {
    std::string sql = "select ";
    for (const auto& c : columns) sql += (&c == &columns[0] ? "" : ", ") + ("cast(" + c.first + " as varchar(1000))");
    IBPP::Transaction tr = LocalDB::Instance().BeginTransaction(1);
    IBPP::Statement st = LocalDB::Instance().CreateStatement(tr);
    st->Execute(sql + " from " + from);
    ASSERT_TRUE(st->Fetch()) << sql;
    for (size_t i = 0; i < columns.size(); ++i) {
      std::string text;
      st->Get(static_cast<int>(i + 1), text);
      EXPECT_EQ(columns[i].second, text) << columns[i].first;
    }
  }

  // How the database shows a stored time: the local wall clock, whole seconds.
  static std::string WallClock(__time64_t time) {
    struct tm t {};
    _localtime64_s(&t, &time);
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.0000", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    return text;
  }

  // Runs a row operation on one statement of a write transaction, committed.
  template <class Work>
  static void InTransaction(Work work) {
    IBPP::Transaction tr = LocalDB::Instance().BeginTransaction(0);
    IBPP::Statement st = LocalDB::Instance().CreateStatement(tr);
    work(st);
    tr->Commit();
  }
};
