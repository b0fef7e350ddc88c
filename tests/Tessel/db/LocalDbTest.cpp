// LocalDB on real embedded database files in the test's own documents folder.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "Common/ConfigMgr.h"
#include "LocalDbFixture.h"
#include "Platform/kernel/CodePages.h"
#include "Tessel/db/TableCatalogue.h"
#include "Tessel/db/tVersion.h"

namespace {

// "中文" and U+1F600, a character outside the BMP.
const std::wstring kChineseText = L"\u4E2D\u6587 \U0001F600";

using LocalDbStartup = LocalDbFixture;
using LocalDbRows = LocalDbFixture;

TEST_F(LocalDbStartup, FirstStartupCreatesTheFileWithEveryTableAndAVersionRowEach) {
  ASSERT_FALSE(TestEnv::FileExists(FilePath(1234)));
  LocalDB::Instance().Startup(1234);
  EXPECT_TRUE(LocalDB::Instance().Started());
  EXPECT_TRUE(TestEnv::FileExists(FilePath(1234)));

  EXPECT_EQ(8192, Scalar("select mon$page_size from mon$database"));
  EXPECT_EQ(3, Scalar("select mon$sql_dialect from mon$database"));
  EXPECT_EQ(1, Scalar("select count(*) from rdb$database where trim(rdb$character_set_name) = 'UTF8'"));
  // Made whole elsewhere and moved into place, with its writes synced from then on.
  EXPECT_FALSE(TestEnv::FileExists(FilePath(1234) + ".part"));
  EXPECT_EQ(1, Scalar("select mon$forced_writes from mon$database"));
  // The new file's first session talks UTF8 (character set 4).
  EXPECT_EQ(4, Scalar("select mon$character_set_id from mon$attachments "
                      "where mon$attachment_id = current_connection"));

  const std::map<std::string, int> expected = CatalogueVersions();
  EXPECT_EQ(expected, Versions());
  EXPECT_EQ(20u, expected.size());
  EXPECT_EQ(1, Versions()["tQuickTemplate"]);
  const std::map<std::string, int> tables = Tables();
  EXPECT_EQ(17u, tables.size());
  for (const TableDefinition* t = TableDefinition::Head(); t; t = t->Next()) {
    std::string upper;
    for (char c : t->TableName()) upper += static_cast<char>(toupper(c));
    EXPECT_EQ(1u, tables.count(upper)) << t->TableName();
  }

  EXPECT_EQ(1u, log_.Find(L"LocalDB::Startup()", L"Begin!").size());
  EXPECT_EQ(1u, log_.Find(L"LocalDB::Startup()", L"Sucess!").size());
}

TEST_F(LocalDbStartup, SecondStartupRecreatesNothingAndReadsBackStoredText) {
  LocalDB::Instance().Startup(55);
  DB::tVersion row;
  row.name = kChineseText;
  row.tver = 42;
  LocalDB::Instance().Insert(row);
  Exec("insert into tNeighbor(user_id, inner_ip) values(7, 16777343)");
  const std::map<std::string, int> tablesBefore = Tables();
  LocalDB::Instance().Shutdown();

  LocalDB::Instance().Startup(55);
  EXPECT_EQ(tablesBefore, Tables());
  // An existing file is attached without a connection character set.
  EXPECT_EQ(0, Scalar("select mon$character_set_id from mon$attachments "
                      "where mon$attachment_id = current_connection"));
  EXPECT_EQ(1, Scalar("select count(*) from tNeighbor"));
  DB::tVersion back;
  back.name = kChineseText;
  ASSERT_TRUE(LocalDB::Instance().Find(back));
  EXPECT_EQ(kChineseText, back.name);
  EXPECT_EQ(42, back.tver);
}

// A first login cut short leaves only the file being made, which the next one starts again.
TEST_F(LocalDbStartup, ACreationCutShortLeavesNoDatabaseAndIsMadeAgain) {
  TestEnv::WriteFile(FilePath(56) + ".part", "half a database");
  LocalDB::Instance().Startup(56);
  EXPECT_TRUE(LocalDB::Instance().Started());
  EXPECT_FALSE(TestEnv::FileExists(FilePath(56) + ".part"));
  EXPECT_EQ(CatalogueVersions(), Versions());
}

TEST_F(LocalDbStartup, TwoUsersGetTwoFiles) {
  LocalDB::Instance().Startup(1);
  DB::tVersion row;
  row.name = L"only user 1";
  LocalDB::Instance().Insert(row);
  LocalDB::Instance().Startup(2);  // a new login replaces the held database
  EXPECT_EQ(2, LocalDB::Instance().UserId());
  EXPECT_TRUE(TestEnv::FileExists(FilePath(1)));
  EXPECT_TRUE(TestEnv::FileExists(FilePath(2)));
  EXPECT_FALSE(LocalDB::Instance().Find(row));
  LocalDB::Instance().Startup(1);
  EXPECT_TRUE(LocalDB::Instance().Find(row));
}

TEST_F(LocalDbStartup, OperationsOutsideStartupFailWithTheKitsException) {
  log_.Clear();
  LocalDB::Instance().Shutdown();
  LocalDB::Instance().Shutdown();
  EXPECT_EQ(2u, log_.Find(L"LocalDB::Shutdown()", L"Sucess!").size());
  EXPECT_EQ(2u, log_.Records().size());  // and nothing else

  DB::tVersion row;
  EXPECT_THROW(LocalDB::Instance().Find(row), IBPP::LogicException);
  EXPECT_THROW(LocalDB::Instance().Insert(row), IBPP::LogicException);
  EXPECT_THROW(LocalDB::Instance().BeginTransaction(1), IBPP::LogicException);
  EXPECT_EQ(1u, log_.Find(L"LocalDB::Find()", L"Error ").size());
}

TEST_F(LocalDbStartup, UserAndPasswordComeFromTheSettingsAndAreNeverLogged) {
  const std::string settings = TestEnv::Root() + "/localdb.cfg";
  TestEnv::WriteFile(settings,
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root><Section value=\"localdb\">"
                     "<item key=\"user\" value=\"CLIENTUSER\"/><item key=\"password\" value=\"s3cret-word\"/>"
                     "</Section></Root>\n");
  ASSERT_TRUE(GetAppConfig()->AddFile(Platform::Utf8ToWide(settings).c_str(), L"", 1));
  LocalDB::Instance().Startup(60);
  EXPECT_EQ(1, Scalar("select count(*) from rdb$database where current_user = 'CLIENTUSER'"));
  EXPECT_EQ(1, Scalar("select count(*) from mon$database where trim(mon$owner) = 'CLIENTUSER'"));
  for (const auto& r : log_.Records()) EXPECT_EQ(std::wstring::npos, r.text.find(L"s3cret")) << r.text;
}

TEST_F(LocalDbRows, SharedAttachmentServesSeveralThreadsAtOnce) {
  LocalDB::Instance().Startup(11);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t] {
      try {
        for (int i = 0; i < 25; ++i) {
          DB::tVersion row;
          row.name = L"thread " + std::to_wstring(t) + L" row " + std::to_wstring(i);
          row.tver = i;
          LocalDB::Instance().Insert(row);
          DB::tVersion back;
          back.name = row.name;
          EXPECT_TRUE(LocalDB::Instance().Find(back));
        }
      } catch (const IBPP::Exception& e) {
        ADD_FAILURE() << e.what();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(static_cast<int>(CatalogueVersions().size()) + 100, Scalar("select count(*) from tVersion"));
}

TEST_F(LocalDbRows, DuplicateKeyInsertRaisesLogsAndLeavesTheTableUnchanged) {
  LocalDB::Instance().Startup(9);
  DB::tVersion row;
  row.name = L"key";
  row.tver = 1;
  LocalDB::Instance().Insert(row);
  const std::map<std::string, int> before = Versions();
  log_.Clear();

  row.tver = 2;
  EXPECT_THROW(LocalDB::Instance().Insert(row), IBPP::SQLException);
  const auto lines = log_.Find(L"LocalDB::Insert()", L"Error ");
  ASSERT_EQ(1u, lines.size());
  EXPECT_EQ(8, lines[0].level);
  EXPECT_NE(std::wstring::npos, lines[0].text.find(L"PRIMARY or UNIQUE KEY")) << lines[0].text;
  EXPECT_EQ(before, Versions());
}

TEST_F(LocalDbRows, TextLongerThanItsColumnFailsVisiblyAndIsNotStored) {
  LocalDB::Instance().Startup(10);
  DB::tVersion fits;  // name is varchar(100): a hundred characters of three bytes each fit
  fits.name = std::wstring(100, L'\u4E2D');
  LocalDB::Instance().Insert(fits);
  DB::tVersion back;
  back.name = fits.name;
  ASSERT_TRUE(LocalDB::Instance().Find(back));
  EXPECT_EQ(fits.name, back.name);

  const std::wstring tooLong[] = {std::wstring(101, L'a'), std::wstring(101, L'\u4E2D'),
                                  std::wstring(1000, L'\u4E2D')};
  for (const std::wstring& name : tooLong) {
    log_.Clear();
    DB::tVersion row;
    row.name = name;
    EXPECT_THROW(LocalDB::Instance().Insert(row), IBPP::Exception) << name.size();
    const auto lines = log_.Find(L"LocalDB::Insert()", L"truncation");
    EXPECT_EQ(1u, lines.size()) << name.size();
    // Nothing stored, not even the text cut to its first hundred characters.
    EXPECT_EQ(static_cast<int>(CatalogueVersions().size()) + 1, Scalar("select count(*) from tVersion"))
        << name.size();
  }
}

}  // namespace
