#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Common/ConfigMgr.h"
#include "Common/Paths.h"
#include "Platform/kernel/Kernel.h"
#include "support/TestSupport.h"

namespace {

std::wstring W(const std::string& text) { return Platform::Utf8ToWide(text); }

const char kProgramConfig[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<Root>\n"
    "  <Section value=\"config\">\n"
    "    <item key=\"logdll\" value=\"Program.dll\"/>\n"
    "    <item key=\"tracelevel\" value=\"2\"/>\n"
    "    <item key=\"mcip\" value=\"234.77.8.1\"/>\n"
    "    <item key=\"language\" value=\"ENG\"/>\n"
    "  </Section>\n"
    "  <Section value=\"url\">\n"
    "    <item key=\"domains\" value=\"http://127.0.0.1/domains.xml\"/>\n"
    "  </Section>\n"
    "</Root>\n";

const char kUserConfig[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<Root>\n"
    "  <Section value=\"Config\">\n"
    "    <item key=\"TraceLevel\" value=\"8\"/>\n"
    "    <item key=\"mcip\" value=\"\"/>\n"
    "  </Section>\n"
    "  <Section value=\"config\">\n"
    "    <item key=\"defaultuser\" value=\"Zoë\"/>\n"
    "  </Section>\n"
    "</Root>\n";

// KivoApp.cfg in a program folder (read-only), then Default.cfg in user 0's config folder.
class ConfigStore : public ::testing::Test {
 protected:
  void SetUp() override {
    static int run = 0;
    base_ = TestEnv::Root() + "/config" + std::to_string(++run) + "/";
    programFile_ = base_ + "program/KivoApp.cfg";
    userFile_ = base_ + "user/Default.cfg";
    TestEnv::WriteFile(programFile_, kProgramConfig);
    TestEnv::WriteFile(userFile_, kUserConfig);
  }
  bool AddBoth(CConfigMgr& config) {
    return config.AddFile(W(programFile_).c_str(), L"", 1) && config.AddFile(W(userFile_).c_str(), L"", 0);
  }

  std::string base_, programFile_, userFile_;
};

TEST_F(ConfigStore, LaterSourcesOverrideEarlierOnes) {
  CConfigMgr config;
  ASSERT_TRUE(AddBoth(config));
  struct Case {
    const wchar_t* section;
    const wchar_t* key;
    const wchar_t* defaultValue;
    const wchar_t* value;
  } cases[] = {
      {L"config", L"tracelevel", nullptr, L"8"},                   // both files: the user's wins
      {L"config", L"logdll", L"Tracewell.dll", L"Program.dll"},    // only the program's
      {L"config", L"defaultuser", nullptr, L"Zoë"},                // only the user's, second section
      {L"config", L"mcip", L"234.77.8.0", L"234.77.8.0"},          // empty later value: the default
      {L"config", L"mcip", nullptr, L""},
      {L"config", L"missing", L"fallback", L"fallback"},
      {L"config", L"missing", nullptr, L""},
      {L"nosection", L"language", nullptr, L""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(config.GetString(c.section, c.key, c.defaultValue), c.value) << c.key;

  // The server's user settings, added after login, override both local files.
  const std::string settings = base_ + "user/usersettings.xml";
  TestEnv::WriteFile(settings, "<Root><Section value=\"config\"><item key=\"tracelevel\" value=\"1\"/></Section></Root>");
  ASSERT_TRUE(config.AddFile(W(settings).c_str(), L"", 1));
  EXPECT_EQ(config.GetInt(L"config", L"tracelevel", 0), 1);
  EXPECT_EQ(config.GetString(L"config", L"language"), L"ENG");
}

TEST_F(ConfigStore, NamesIgnoreAsciiCase) {
  CConfigMgr config;
  ASSERT_TRUE(AddBoth(config));
  EXPECT_EQ(config.GetString(L"CONFIG", L"LogDll"), L"Program.dll");
  EXPECT_EQ(config.GetString(L"config", L"TRACELEVEL"), L"8");
  EXPECT_EQ(config.SetString(L"CONFIG", L"DEFAULTUSER", L"anna"), 1);
  config.Save();
  EXPECT_EQ(config.GetString(L"config", L"defaultuser"), L"anna");
  const std::string saved = TestEnv::ReadFile(userFile_);
  EXPECT_EQ(saved.find("DEFAULTUSER"), std::string::npos);  // the existing item took the value
  EXPECT_NE(saved.find("value=\"anna\""), std::string::npos);
}

TEST_F(ConfigStore, WritesGoToTheWritableSource) {
  CConfigMgr config;
  ASSERT_TRUE(AddBoth(config));
  EXPECT_EQ(config.SetString(L"config", L"autologin", L"1"), 1);     // new key: first section of that name
  EXPECT_EQ(config.SetString(L"media", L"camera", L"Front"), 1);     // new section
  EXPECT_EQ(config.SetInt(L"config", L"color", -5), 1);
  EXPECT_EQ(config.SetString(L"config", L"language", L"JPN"), 1);    // shadows the program's value
  EXPECT_EQ(config.SetString(L"config", L"pwd", L""), 0);
  config.Save();

  EXPECT_EQ(config.GetString(L"config", L"color"), L"-5");
  EXPECT_EQ(config.GetInt(L"config", L"color", 3), -5);
  EXPECT_EQ(config.GetString(L"config", L"pwd", L"none"), L"none");
  const std::string program = TestEnv::ReadFile(programFile_);
  EXPECT_EQ(program, kProgramConfig);  // read-only source untouched
  const std::string user = TestEnv::ReadFile(userFile_);
  const size_t first = user.find("value=\"Config\""), second = user.find("value=\"config\"");
  const size_t autologin = user.find("key=\"autologin\"");
  EXPECT_TRUE(first < autologin && autologin < second) << user;
  EXPECT_NE(user.find("<Section value=\"media\">"), std::string::npos);
  EXPECT_NE(user.find("<item key=\"camera\" value=\"Front\""), std::string::npos);

  CConfigMgr reread;
  ASSERT_TRUE(AddBoth(reread));
  EXPECT_EQ(reread.GetString(L"config", L"language"), L"JPN");
  EXPECT_EQ(reread.GetString(L"media", L"camera"), L"Front");
}

TEST_F(ConfigStore, MissingDefaultIsRecreatedAndTakesWrites) {
  const std::string fresh = base_ + "user/0/config/Default.cfg";
  CreateFolderPath(W(base_ + "user/0/config").c_str());
  {
    CConfigMgr config;
    ASSERT_TRUE(config.AddFile(W(fresh).c_str(), L"", 0));
    const std::string created = TestEnv::ReadFile(fresh);
    EXPECT_NE(created.find("<?xml version=\"1.0\" encoding=\"utf-8\" ?>"), std::string::npos) << created;
    EXPECT_NE(created.find("<Root />"), std::string::npos) << created;
    struct stat st;
    ASSERT_EQ(stat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(config.SetString(L"config", L"firstrun", L"false"), 1);
  }  // the store writes its writable sources when it goes away
  CConfigMgr reread;
  ASSERT_TRUE(reread.AddFile(W(fresh).c_str(), L"", 0));
  EXPECT_EQ(reread.GetString(L"config", L"firstrun"), L"false");

  TestEnv::WriteFile(base_ + "broken.cfg", "<Root><Section value=");
  CConfigMgr config;
  EXPECT_FALSE(config.AddFile(W(base_ + "broken.cfg").c_str(), L"", 1));
  EXPECT_FALSE(config.AddFile(W(base_ + "absent.cfg").c_str(), L"", 1));
  EXPECT_FALSE(config.AddFile(W(base_ + "fetched.cfg").c_str(), L"http://127.0.0.1:1/x.xml", 1));
  EXPECT_EQ(config.SetString(L"config", L"x", L"y"), 0);  // no writable source
  EXPECT_TRUE(config.AddFile(W(base_ + "broken.cfg").c_str(), L"", 0));
  EXPECT_EQ(config.SetString(L"config", L"x", L"y"), 1);
}

TEST_F(ConfigStore, DefaultWithoutRootIsKeptAsideAndStartedAfresh) {
  const char rootless[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- no root -->\n";
  TestEnv::WriteFile(userFile_, rootless);
  {
    CConfigMgr readOnly;
    EXPECT_FALSE(readOnly.AddFile(W(userFile_).c_str(), L"", 1));
  }
  {
    CConfigMgr config;
    ASSERT_TRUE(config.AddFile(W(userFile_).c_str(), L"", 0));
    EXPECT_EQ(config.SetString(L"config", L"firstrun", L"false"), 1);
  }
  EXPECT_EQ(TestEnv::ReadFile(userFile_ + ".broken"), rootless);
  CConfigMgr reread;
  ASSERT_TRUE(reread.AddFile(W(userFile_).c_str(), L"", 0));
  EXPECT_EQ(reread.GetString(L"config", L"firstrun"), L"false");
}

TEST_F(ConfigStore, ByteOrderMarkIsKept) {
  TestEnv::WriteFile(userFile_, std::string("\xEF\xBB\xBF") + kUserConfig);
  CConfigMgr config;
  ASSERT_TRUE(config.AddFile(W(userFile_).c_str(), L"", 0));
  EXPECT_EQ(config.GetString(L"config", L"defaultuser"), L"Zoë");
  config.SetString(L"config", L"defaultuser", L"Ünal");
  config.Save();
  const std::string saved = TestEnv::ReadFile(userFile_);
  EXPECT_EQ(saved.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_NE(saved.find("value=\"\xC3\x9Cnal\""), std::string::npos);
}

// A stray lead byte in front of a quote once swallowed the quote on the next reading: the value
// saved before it came back as another.
TEST_F(ConfigStore, MalformedBytesReadAsReplacementsAndSaveAndReloadTheSame) {
  TestEnv::WriteFile(userFile_, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Root>\r\n"
                                "  <Section value=\"config\">\r\n"
                                "    <item key=\"note\" value=\"a\xC4\"/>\r\n"
                                "    <item key=\"language\" value=\"ENG\"/>\r\n"
                                "  </Section>\r\n</Root>\r\n");
  {
    CConfigMgr config;
    ASSERT_TRUE(config.AddFile(W(userFile_).c_str(), L"", 0));
    EXPECT_EQ(config.GetString(L"config", L"note"), L"a\uFFFD");
    EXPECT_EQ(config.SetString(L"fuzz", L"key", L"a<b&c\"d'e"), 1);
    config.Save();
  }
  CConfigMgr reread;
  ASSERT_TRUE(reread.AddFile(W(userFile_).c_str(), L"", 1));
  EXPECT_EQ(reread.GetString(L"config", L"language"), L"ENG");
  EXPECT_EQ(reread.GetString(L"fuzz", L"key"), L"a<b&c\"d'e");
}

// The parser reads entities in the declaration's values, the writer writes the values as they are:
// this declaration was saved as 'encoding="u""', and the next start found no settings.
TEST_F(ConfigStore, ADeclarationWithAQuoteInItsValueIsSavedAsOneThatReads) {
  std::string text = kUserConfig;
  text.replace(0, text.find('\n'), "<?xml version=\"1.0\" encoding=\"u&quot;\"?>");
  TestEnv::WriteFile(userFile_, text);
  {
    CConfigMgr config;
    ASSERT_TRUE(config.AddFile(W(userFile_).c_str(), L"", 0));
    EXPECT_EQ(config.SetString(L"fuzz", L"key", L"kept"), 1);
    config.Save();
  }
  CConfigMgr reread;
  ASSERT_TRUE(reread.AddFile(W(userFile_).c_str(), L"", 1));
  EXPECT_EQ(reread.GetString(L"config", L"defaultuser"), L"Zoë");
  EXPECT_EQ(reread.GetString(L"fuzz", L"key"), L"kept");
}

TEST(ConfigEmpty, WithoutSourcesReadsDefaults) {
  CConfigMgr config;
  EXPECT_EQ(config.GetString(L"config", L"logdll", L"Tracewell.dll"), L"");
  EXPECT_EQ(config.GetInt(L"config", L"tracelevel", 4), 4);
  EXPECT_EQ(config.SetString(L"config", L"tracelevel", L"1"), 0);
  EXPECT_EQ(GetAppConfig(), GetAppConfig());
}

TEST_F(ConfigStore, IntegersReadLikeTheCRuntime) {
  TestEnv::WriteFile(userFile_,
                     "<Root><Section value=\"n\"><item key=\"a\" value=\"  -12abc\"/><item key=\"b\" value=\"abc\"/>"
                     "<item key=\"c\" value=\"+7\"/><item key=\"d\"/></Section></Root>");
  CConfigMgr config;
  ASSERT_TRUE(config.AddFile(W(userFile_).c_str(), L"", 0));
  EXPECT_EQ(config.GetInt(L"n", L"a", 9), -12);
  EXPECT_EQ(config.GetInt(L"n", L"b", 9), 0);
  EXPECT_EQ(config.GetInt(L"n", L"c", 9), 7);
  EXPECT_EQ(config.GetInt(L"n", L"d", 9), 9);  // an item without a value reads as empty
}

TEST_F(ConfigStore, WorkerThreadsReadWhileTheStoreIsWritten) {
  CConfigMgr config;
  ASSERT_TRUE(AddBoth(config));
  const std::set<std::wstring> written = {L"8", L"alpha", L"a much longer value than the others"};
  std::atomic<bool> stop{false}, strange{false};
  std::vector<std::thread> readers;
  for (int t = 0; t < 4; ++t) {
    readers.emplace_back([&] {
      while (!stop) {
        const std::wstring value = config.GetString(L"config", L"tracelevel");
        if (!written.count(value)) strange = true;
      }
    });
  }
  for (int i = 0; i < 3000; ++i) {
    config.SetString(L"config", L"tracelevel", i % 2 ? L"alpha" : L"a much longer value than the others");
    const std::wstring key = L"key" + std::to_wstring(i % 50);  // new items grow the document
    config.SetString(L"other", key.c_str(), L"v");
  }
  stop = true;
  for (std::thread& t : readers) t.join();
  EXPECT_FALSE(strange);
}

}  // namespace
