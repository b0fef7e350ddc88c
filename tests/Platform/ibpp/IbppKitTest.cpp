// The kit against a real embedded database file of the test's own folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Platform/ibpp/Ibpp.h"
#include "Platform/kernel/Folders.h"
#include "support/TestSupport.h"

namespace {

const char kUser[] = "SYSDBA";
const char kPassword[] = "kit-test";
const int kUniqueKeyViolation = 335544665;  // isc_unique_key_violation
// "中文" (each character three bytes in UTF-8) and U+1F600 (four bytes, outside the BMP).
const std::string kChinese = "\xE4\xB8\xAD\xE6\x96\x87";
const std::string kOutsideBmp = "\xF0\x9F\x98\x80";

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

class IbppKit : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    static int files = 0;
    path_ = TestEnv::Root() + "/kit" + std::to_string(++files) + ".fdb";
    IBPP::Database creator = IBPP::DatabaseFactory("", path_, kUser, kPassword, "", "UTF8",
                                                   "PAGE_SIZE 8192 DEFAULT CHARACTER SET UTF8");
    creator->Create(3);
    creator->Connect();
    IBPP::Transaction tr = IBPP::TransactionFactory(creator);
    tr->Start();
    IBPP::Statement st = IBPP::StatementFactory(creator, tr);
    st->ExecuteImmediate(
        "create table tKit(id int primary key, small smallint, flag CHAR(1), real_value double PRECISION, "
        "name varchar(10), stamp TIMESTAMP, data BLOB, note varchar(20));");
    tr->Commit();
    creator->Disconnect();
    // The parameter is the connection character set: a file is attached without one after its
    // first session, so both must carry UTF-8 text the same way.
    db_ = IBPP::DatabaseFactory("", path_, kUser, kPassword, "", GetParam(), "");
    db_->Connect();
  }

  // Runs `sql` with the parameters that `bind` sets, in a transaction of its own, and commits.
  template <class Bind>
  void Write(const std::string& sql, Bind bind) {
    IBPP::Transaction tr = IBPP::TransactionFactory(db_);
    tr->Start();
    IBPP::Statement st = IBPP::StatementFactory(db_, tr);
    st->Prepare(sql);
    bind(st);
    st->Execute();
    tr->Commit();
  }

  int Count(const std::string& where = "") {
    IBPP::Transaction tr = IBPP::TransactionFactory(db_, IBPP::amRead);
    tr->Start();
    IBPP::Statement st = IBPP::StatementFactory(db_, tr);
    st->Execute("select count(*) from tKit " + where);
    EXPECT_TRUE(st->Fetch());
    int32_t n = -1;
    st->Get(1, n);
    return n;
  }

  void InsertName(int id, const std::string& name) {
    Write("insert into tKit(id, name) values(?, ?)", [&](IBPP::Statement& st) {
      st->Set(1, static_cast<int32_t>(id));
      st->Set(2, name);
    });
  }

  std::string path_;
  IBPP::Database db_;
};

TEST_P(IbppKit, CreatesTheFileAsAskedAndKeepsTheLockFolderPerUser) {
  IBPP::Transaction tr = IBPP::TransactionFactory(db_, IBPP::amRead);
  tr->Start();
  IBPP::Statement st = IBPP::StatementFactory(db_, tr);
  st->Execute(
      "select m.mon$page_size, m.mon$sql_dialect, trim(d.rdb$character_set_name) "
      "from mon$database m cross join rdb$database d");
  ASSERT_TRUE(st->Fetch());
  int32_t pageSize = 0;
  int16_t dialect = 0;
  std::string charSet;
  st->Get(1, pageSize);
  st->Get(2, dialect);
  st->Get(3, charSet);
  EXPECT_EQ(8192, pageSize);
  EXPECT_EQ(3, dialect);
  EXPECT_EQ("UTF8", charSet);
  EXPECT_FALSE(st->Fetch());

  const std::string lock = Platform::RuntimeFolder() + "firebird";
  EXPECT_EQ(lock, std::getenv("FIREBIRD_LOCK"));
  struct stat info {};
  ASSERT_EQ(0, stat(lock.c_str(), &info));
  EXPECT_EQ(getuid(), info.st_uid);
}

TEST_P(IbppKit, RoundTripsEveryTypeAndNull) {
  const std::string name = kChinese + kOutsideBmp + "ab";
  const IBPP::Timestamp stamp(2024, 2, 29, 23, 59, 58, 1234);
  std::string bytes(70000, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  {
    IBPP::Transaction tr = IBPP::TransactionFactory(db_);
    tr->Start();
    IBPP::Blob blob = IBPP::BlobFactory(db_, tr);
  EXPECT_THROW(blob->Write("x", 1), IBPP::LogicException);  // not created
    blob->Create();
    blob->Write(bytes.data(), 65535);
    blob->Write(bytes.data() + 65535, static_cast<int>(bytes.size()) - 65535);
    blob->Close();
    IBPP::Statement st = IBPP::StatementFactory(db_, tr);
    st->Prepare("insert into tKit(id, small, flag, real_value, name, stamp, data, note) values(?,?,?,?,?,?,?,?)");
    EXPECT_EQ(8, st->Parameters());
    st->Set(1, int32_t{-2000000000});
    st->Set(2, int16_t{-32000});
    st->Set(3, true);
    st->Set(4, 0.1 + 0.2);
    st->Set(5, name);
    st->Set(6, stamp);
    st->Set(7, blob);
    st->SetNull(8);
    st->Execute();
    tr->Commit();
  }
  IBPP::Transaction tr = IBPP::TransactionFactory(db_, IBPP::amRead);
  tr->Start();
  IBPP::Statement st = IBPP::StatementFactory(db_, tr);
  st->Execute("select * from tKit");
  ASSERT_TRUE(st->Fetch());
  ASSERT_EQ(8, st->Columns());
  int32_t id = 0;
  int16_t small = 0;
  bool flag = false;
  double real = 0;
  std::string text, note = "untouched";
  IBPP::Timestamp readStamp;
  IBPP::Blob blob;
  EXPECT_FALSE(st->Get(1, id));
  EXPECT_FALSE(st->Get(2, small));
  EXPECT_FALSE(st->Get(3, flag));
  EXPECT_FALSE(st->Get(4, real));
  EXPECT_FALSE(st->Get(5, text));
  EXPECT_FALSE(st->Get(6, readStamp));
  EXPECT_FALSE(st->Get(7, blob));
  EXPECT_TRUE(st->IsNull(8));
  EXPECT_TRUE(st->Get(8, note));
  EXPECT_EQ(-2000000000, id);
  EXPECT_EQ(-32000, small);
  EXPECT_TRUE(flag);
  EXPECT_EQ(0.1 + 0.2, real);
  EXPECT_EQ(name, text);
  EXPECT_EQ(stamp, readStamp);
  EXPECT_EQ("untouched", note);

  blob->Open();
  int size = 0, largest = 0, segments = 0;
  blob->Info(&size, &largest, &segments);
  EXPECT_EQ(70000, size);
  EXPECT_EQ(65535, largest);
  EXPECT_EQ(2, segments);
  std::string back(size, '\0');
  EXPECT_EQ(size, blob->Read(back.data(), size));
  EXPECT_EQ(0, blob->Read(back.data(), 1));
  blob->Close();
  EXPECT_EQ(bytes, back);
}

TEST_P(IbppKit, ReadsFlagCharactersAsTheClientWroteThem) {
  const struct {
    const char* stored;
    bool expected;
  } cases[] = {{"T", true}, {"t", true}, {"Y", true}, {"y", true}, {"1", true},
               {"F", false}, {"0", false}, {"N", false}, {"x", false}};
  int id = 0;
  for (const auto& c : cases) {
    Write("insert into tKit(id, flag) values(?, ?)", [&](IBPP::Statement& st) {
      st->Set(1, static_cast<int32_t>(++id));
      st->Set(2, c.stored);
    });
  }
  IBPP::Transaction tr = IBPP::TransactionFactory(db_, IBPP::amRead);
  tr->Start();
  IBPP::Statement st = IBPP::StatementFactory(db_, tr);
  st->Execute("select flag from tKit order by id");
  for (const auto& c : cases) {
    ASSERT_TRUE(st->Fetch());
    bool flag = !c.expected;
    st->Get(1, flag);
    EXPECT_EQ(c.expected, flag) << c.stored;
  }
  EXPECT_FALSE(st->Fetch());
}

TEST_P(IbppKit, RefusesATextLongerThanItsColumnInsteadOfCuttingIt) {
  InsertName(1, Repeat(kChinese, 5));  // ten characters, thirty bytes: fits varchar(10)
  InsertName(2, Repeat(kOutsideBmp, 10));
  const std::string tooLong[] = {Repeat("a", 11), Repeat(kChinese, 5) + "a", Repeat(kChinese, 50)};
  for (const std::string& text : tooLong) {
    try {
      InsertName(3, text);
      ADD_FAILURE() << "stored a text of " << text.size() << " bytes";
    } catch (const IBPP::Exception& e) {
      EXPECT_NE(std::string::npos, std::string(e.what()).find("truncation")) << text.size() << " " << e.what();
    }
  }
  EXPECT_EQ(2, Count());
  IBPP::Transaction tr = IBPP::TransactionFactory(db_, IBPP::amRead);
  tr->Start();
  IBPP::Statement st = IBPP::StatementFactory(db_, tr);
  st->Execute("select name from tKit order by id");
  std::string text;
  ASSERT_TRUE(st->Fetch());
  st->Get(1, text);
  EXPECT_EQ(Repeat(kChinese, 5), text);
  ASSERT_TRUE(st->Fetch());
  st->Get(1, text);
  EXPECT_EQ(Repeat(kOutsideBmp, 10), text);
}

TEST_P(IbppKit, DuplicateKeyIsTheEnginesErrorWithItsCodes) {
  InsertName(1, "first");
  try {
    InsertName(1, "second");
    FAIL() << "a duplicate key was stored";
  } catch (const IBPP::SQLException& e) {
    EXPECT_EQ(-803, e.SqlCode());
    EXPECT_EQ(kUniqueKeyViolation, e.EngineCode());
    EXPECT_EQ("Statement::Execute", e.Origin());
  }
  EXPECT_EQ(1, Count("where name = 'first'"));
  EXPECT_EQ(1, Count());
}

TEST_P(IbppKit, TransactionsRollBackWhenReleasedAndKeepWhatCommitRetainStored) {
  {
    IBPP::Transaction tr = IBPP::TransactionFactory(db_);
    tr->Start();
    IBPP::Statement st = IBPP::StatementFactory(db_, tr);
    st->Prepare("insert into tKit(id) values(?)");
    st->Set(1, int32_t{1});
    st->Execute();
    tr->CommitRetain();
    EXPECT_TRUE(tr->Started());
    st->Set(1, int32_t{2});
    st->Execute();
  }  // released while started: the second row goes
  EXPECT_EQ(1, Count());
  EXPECT_EQ(1, Count("where id = 1"));

  IBPP::Transaction reader = IBPP::TransactionFactory(db_, IBPP::amRead);
  reader->Start();
  IBPP::Statement st = IBPP::StatementFactory(db_, reader);
  st->Prepare("insert into tKit(id) values(3)");
  EXPECT_THROW(st->Execute(), IBPP::SQLException);
  reader->Rollback();
  EXPECT_FALSE(reader->Started());
  EXPECT_EQ(1, Count());
}

TEST_P(IbppKit, MisuseRaisesTheKitsLogicErrors) {
  IBPP::Database none;
  EXPECT_THROW(IBPP::TransactionFactory(none), IBPP::LogicException);
  EXPECT_THROW(none->Connect(), IBPP::LogicException);
  EXPECT_THROW(IBPP::Timestamp(2023, 2, 29), IBPP::LogicException);
  EXPECT_THROW(IBPP::Timestamp(2024, 1, 1, 24, 0, 0), IBPP::LogicException);

  IBPP::Transaction tr = IBPP::TransactionFactory(db_);
  IBPP::Statement st = IBPP::StatementFactory(db_, tr);
  EXPECT_THROW(st->Prepare("select * from tKit"), IBPP::LogicException);  // not started
  tr->Start();
  st->Prepare("insert into tKit(id, name) values(?, ?)");
  st->Set(1, int32_t{1});
  EXPECT_THROW(st->Execute(), IBPP::LogicException);  // parameter 2 never set
  EXPECT_THROW(st->Set(3, int32_t{1}), IBPP::LogicException);
  EXPECT_THROW(st->Prepare("select nothing from nowhere"), IBPP::SQLException);

  st->Execute("select name, stamp from tKit");
  EXPECT_FALSE(st->Fetch());
  InsertName(5, "x");
  IBPP::Transaction reader = IBPP::TransactionFactory(db_, IBPP::amRead);
  reader->Start();
  st = IBPP::StatementFactory(db_, reader);
  st->Execute("select name, stamp from tKit");
  ASSERT_TRUE(st->Fetch());
  int32_t number = 0;
  IBPP::Timestamp stamp;
  EXPECT_THROW(st->Get(1, number), IBPP::WrongType);
  std::string text;
  EXPECT_FALSE(st->Get(1, text));
  EXPECT_TRUE(st->Get(2, stamp));  // null: left as it was
  EXPECT_THROW(st->Get(3, number), IBPP::LogicException);

  IBPP::Blob blob = IBPP::BlobFactory(db_, tr);
  EXPECT_THROW(blob->Write("x", 1), IBPP::LogicException);  // not created
  blob->Create();
  std::vector<char> big(65536);
  EXPECT_THROW(blob->Write(big.data(), static_cast<int>(big.size())), IBPP::LogicException);
  blob->Cancel();
}

// A text prepared before is taken up again by later statements and transactions, each with its
// own parameters and snapshot, and the statements kept prepared give way to data definition.
TEST_P(IbppKit, PreparedTextsServeLaterStatementsAndGiveWayToDataDefinition) {
  {
    IBPP::Transaction tr = IBPP::TransactionFactory(db_);
    tr->Start();
    IBPP::Statement st = IBPP::StatementFactory(db_, tr);
    for (int32_t id = 1; id <= 3; ++id) {
      st->Prepare("select name from tKit where id=?");
      st->Set(1, id);
      st->Execute();
      EXPECT_FALSE(st->Fetch()) << id;
      st->Prepare("insert into tKit(id, name) values(?, ?)");
      st->Set(1, id);
      EXPECT_THROW(st->Execute(), IBPP::LogicException) << "a parameter of the last use counted as set";
      st->Set(2, "n" + std::to_string(id));
      st->Execute();
    }
    st->Prepare("select name from tKit where id=?");
    st->Set(1, int32_t{2});
    st->Execute();
    ASSERT_TRUE(st->Fetch());
    std::string name;
    st->Get(1, name);
    EXPECT_EQ("n2", name);
    tr->Commit();
  }  // every statement on the table released: kept prepared only
  for (int id = 4; id <= 6; ++id) InsertName(id, "later");
  EXPECT_EQ(6, Count());
  EXPECT_EQ(3, Count("where name = 'later'"));

  IBPP::Transaction ddl = IBPP::TransactionFactory(db_);
  ddl->Start();
  IBPP::Statement change = IBPP::StatementFactory(db_, ddl);
  change->ExecuteImmediate("drop table tKit");
  change->ExecuteImmediate("create table tKit(id int, other varchar(5))");
  ddl->Commit();
  IBPP::Transaction reader = IBPP::TransactionFactory(db_, IBPP::amRead);
  reader->Start();
  IBPP::Statement again = IBPP::StatementFactory(db_, reader);
  again->Execute("select * from tKit");
  EXPECT_EQ(2, again->Columns());
  EXPECT_FALSE(again->Fetch());
}

INSTANTIATE_TEST_SUITE_P(IbppKit, IbppKit, ::testing::Values("UTF8", ""),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(*info.param ? info.param : "None");
                         });

}  // namespace
