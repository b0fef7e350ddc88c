// The binding rules of the rows: UTF-8 texts and local wall-clock timestamps, on a database of
// the kit's own (a table of one text and one time).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Platform/ibpp/Ibpp.h"
#include "Tessel/db/RowBinding.h"
#include "Tessel/db/tVersion.h"
#include "support/TestSupport.h"

namespace {

// Central European time: daylight saving from the last Sunday of March, 01:00 UTC, to the last
// Sunday of October, 01:00 UTC. Written out so the test needs no zone database.
const char kZone[] = "CET-1CEST,M3.5.0,M10.5.0/3";
const __time64_t kSpringChange = 1711846800;  // 2024-03-31 01:00:00 UTC
const __time64_t kAutumnChange = 1729990800;  // 2024-10-27 01:00:00 UTC

class RowBinding : public ::testing::Test {
 protected:
  void SetUp() override {
    static int files = 0;
    const std::string path = TestEnv::Root() + "/rows" + std::to_string(++files) + ".fdb";
    db_ = IBPP::DatabaseFactory("", path, "SYSDBA", "rows", "", "UTF8", "PAGE_SIZE 8192 DEFAULT CHARACTER SET UTF8");
    db_->Create(3);
    db_->Connect();
    Run([](IBPP::Statement& st) {
      st->ExecuteImmediate("create table tRow(id int primary key, t TIMESTAMP, s varchar(100) not null);");
      st->ExecuteImmediate("create table tVersion(name varchar(100) PRIMARY KEY, tver int not null);");
    });
    setenv("TZ", kZone, 1);
  }
  void TearDown() override { unsetenv("TZ"); }

  template <class Work>
  void Run(Work work) {
    IBPP::Transaction tr = IBPP::TransactionFactory(db_);
    tr->Start();
    IBPP::Statement st = IBPP::StatementFactory(db_, tr);
    work(st);
    tr->Commit();
  }

  void Store(int id, __time64_t time, const std::wstring& text) {
    Run([&](IBPP::Statement& st) {
      st->Prepare("insert into tRow(id, t, s) values(?, ?, ?)");
      st->Set(1, static_cast<int32_t>(id));
      DB::BindTime(st, 2, time);
      DB::BindText(st, 3, text);
      st->Execute();
    });
  }

  // Reads back the row's time, its text, and the stored wall-clock text of its time.
  void Load(int id, __time64_t& time, std::wstring& text, std::string& wallClock) {
    Run([&](IBPP::Statement& st) {
      st->Prepare("select t, s, cast(t as varchar(30)) from tRow where id = ?");
      st->Set(1, static_cast<int32_t>(id));
      st->Execute();
      ASSERT_TRUE(st->Fetch());
      time = DB::ReadTime(st, 1);
      text = DB::ReadText(st, 2);
      st->Get(3, wallClock);
    });
  }

  IBPP::Database db_;
};

TEST_F(RowBinding, TimesRoundTripAnHourEitherSideOfDaylightSavingChanges) {
  const struct {
    __time64_t time;
    const char* wallClock;
  } cases[] = {
      {kSpringChange - 3600, "2024-03-31 01:00:00.0000"},  // winter time
      {kSpringChange + 3600, "2024-03-31 04:00:00.0000"},  // summer time, past the skipped hour
      {kAutumnChange + 3600, "2024-10-27 03:00:00.0000"},  // winter time, past the repeated hour
      {kAutumnChange - 7200, "2024-10-27 01:00:00.0000"},  // summer time, before the repeated hour
      {0, "1970-01-01 01:00:00.0000"},
  };
  int id = 0;
  for (const auto& c : cases) {
    Store(++id, c.time, L"");
    __time64_t back = -1;
    std::wstring text;
    std::string wallClock;
    Load(id, back, text, wallClock);
    EXPECT_EQ(c.time, back) << c.wallClock;
    EXPECT_EQ(c.wallClock, wallClock);
  }
}

// Within the hour that autumn repeats, a stored wall-clock time names two instants; the system
// picks one of them, an hour apart at most.
TEST_F(RowBinding, TimeInTheRepeatedHourReadsBackAsOneOfItsTwoInstants) {
  const __time64_t summer = kAutumnChange - 1800;  // 02:30 summer time
  Store(1, summer, L"");
  __time64_t back = 0;
  std::wstring text;
  std::string wallClock;
  Load(1, back, text, wallClock);
  EXPECT_EQ("2024-10-27 02:30:00.0000", wallClock);
  EXPECT_TRUE(back == summer || back == summer + 3600) << back;
}

TEST_F(RowBinding, TextsTravelAsUtf8AndAnEmptyTextIsNotNull) {
  const std::wstring texts[] = {L"", L"plain", L"\u4E2D\u6587\u804A\u5929", L"\U0001F600 \U00020000 mixed",
                                std::wstring(100, L'\u00E9')};
  int id = 0;
  for (const std::wstring& text : texts) Store(++id, 0, text);
  Run([](IBPP::Statement& st) {
    st->Execute("select count(*) from tRow where s is null or (id = 1 and s <> '')");
    ASSERT_TRUE(st->Fetch());
    int32_t odd = -1;
    st->Get(1, odd);
    EXPECT_EQ(0, odd);
    st->Execute("select char_length(s) from tRow where id = 3");
    ASSERT_TRUE(st->Fetch());
    int32_t length = 0;
    st->Get(1, length);
    EXPECT_EQ(4, length);  // four characters, not twelve bytes
  });
  id = 0;
  for (const std::wstring& text : texts) {
    __time64_t time;
    std::wstring back;
    std::string wallClock;
    Load(++id, time, back, wallClock);
    EXPECT_EQ(text, back);
  }
}

TEST_F(RowBinding, VersionRowInsertsFindsUpdatesAndDeletes) {
  DB::tVersion fresh;
  EXPECT_EQ(L"", fresh.name);
  EXPECT_EQ(0, fresh.tver);

  DB::tVersion row;
  row.name = L"t\u4E2D";
  row.tver = 3;
  Run([&](IBPP::Statement& st) { row.Insert(st); });
  auto find = [&](DB::tVersion& probe) {
    bool found = false;
    Run([&](IBPP::Statement& st) { found = probe.Find(st); });
    return found;
  };
  DB::tVersion probe;
  probe.name = row.name;
  ASSERT_TRUE(find(probe));
  EXPECT_EQ(3, probe.tver);

  row.tver = 4;
  Run([&](IBPP::Statement& st) { row.Update(st); });
  ASSERT_TRUE(find(probe));
  EXPECT_EQ(4, probe.tver);

  Run([&](IBPP::Statement& st) { row.Delete(st); });
  probe.tver = 99;
  EXPECT_FALSE(find(probe));
  EXPECT_EQ(99, probe.tver);
}

}  // namespace
