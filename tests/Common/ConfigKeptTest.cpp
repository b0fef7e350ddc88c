// A settings file that does not read is never lost: it is kept as "<name>.bad-<date>" as it was
// (also when a second one follows the first), and the store starts afresh; a save writes a new
// file and renames it over the old one. The XML reader refuses files beyond 16 MiB and nesting
// beyond 256 with a reason, and never recurses that deep.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <tinyxml.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Common/XMLConfig.h"
#include "Common/XmlFile.h"
#include "Platform/kernel/CodePages.h"
#include "support/TestSupport.h"

namespace {

std::wstring W(const std::string& text) { return Platform::Utf8ToWide(text); }

std::string Nested(int depth) {
  std::string text = "<?xml version=\"1.0\"?>\n<Root>";
  for (int i = 0; i < depth; ++i) text += "<a>";
  for (int i = 0; i < depth; ++i) text += "</a>";
  return text + "</Root>";
}

const char kSettings[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Root>\n  <Section value=\"config\">\n"
    "    <item key=\"defaultuser\" value=\"ann\" />\n  </Section>\n</Root>\n";

class ConfigKept : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = TestEnv::Root() + "/kept";
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    file_ = folder_ + "/Default.cfg";
  }
  std::vector<std::string> Kept() const {
    std::vector<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("Default.cfg.bad-", 0) == 0) kept.push_back(entry.path().string());
    }
    return kept;
  }
  std::string folder_, file_;
};

TEST_F(ConfigKept, AFileThatDoesNotReadIsKeptAsItWasAndTheStoreStartsAfresh) {
  const std::string valid = kSettings;
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"random bytes", std::string("\x89\x01\xfe\x00\x7f<\x03>", 8)},
      {"cut short", valid.substr(0, valid.size() / 2)},
      {"no root", "<?xml version=\"1.0\"?>\n<!-- nothing -->\n"},
      {"an entity bomb", "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;\">]><Root>&b;"},
      {"nested 200 000 deep", Nested(200000)},
  };
  size_t keptBefore = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestEnv::WriteFile(file_, c.bytes);
    Common::CXMLConfig source;
    ASSERT_TRUE(source.LoadFile(W(file_).c_str(), L"", 0));
    ASSERT_FALSE(source.SetAside().empty());
    const std::vector<std::string> kept = Kept();
    ASSERT_EQ(kept.size(), keptBefore + 1) << "an earlier one is never replaced";
    EXPECT_EQ(TestEnv::ReadFile(Platform::WideToUtf8(source.SetAside())), c.bytes);
    EXPECT_EQ(source.SetValue(L"config", L"defaultuser", L"new"), 3);
    keptBefore = kept.size();
  }
}

TEST_F(ConfigKept, ASaveReplacesTheFileByANewOneAndLeavesNothingElse) {
  TestEnv::WriteFile(file_, kSettings);
  // Held open, the old file's inode cannot be reused by the new one: a file written over in
  // place would still be linked and read "bob".
  const int old = open(file_.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(old, 0);
  {
    Common::CXMLConfig source;
    ASSERT_TRUE(source.LoadFile(W(file_).c_str(), L"", 0));
    EXPECT_TRUE(source.SetAside().empty());
    source.SetValue(L"config", L"defaultuser", L"bob");
    source.Save();
  }
  struct stat held {};
  fstat(old, &held);
  EXPECT_EQ(held.st_nlink, 0u) << "renamed into place, not written over";
  std::string oldText(4096, '\0');
  oldText.resize(static_cast<size_t>(pread(old, &oldText[0], oldText.size(), 0)));
  close(old);
  EXPECT_EQ(oldText, kSettings);
  EXPECT_NE(TestEnv::ReadFile(file_).find("value=\"bob\""), std::string::npos);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), std::filesystem::directory_iterator()), 1);
}

TEST(XmlDepth, DeepOrLargeTextsAreRefusedWithTheirReasonAndNeverParsed) {
  std::string why;
  // The root counts: 255 inside it is 256 deep, one more is too deep.
  EXPECT_TRUE(XmlWithinLimits(Nested(255).data(), Nested(255).size(), &why)) << why;
  EXPECT_FALSE(XmlWithinLimits(Nested(256).data(), Nested(256).size()));
  const std::string deep = Nested(200000);
  EXPECT_FALSE(XmlWithinLimits(deep.data(), deep.size(), &why));
  EXPECT_EQ(why, "elements nested deeper than 256");
  // What only looks like elements opens nothing: comments, character data, empty elements.
  std::string flat = "<Root>";
  for (int i = 0; i < 1000; ++i) flat += "<!-- <a> --><![CDATA[<b>]]><c x=\">\"/>";
  flat += "</Root>";
  EXPECT_TRUE(XmlWithinLimits(flat.data(), flat.size()));
  const std::string large(kXmlLargestBytes + 1, ' ');
  EXPECT_FALSE(XmlWithinLimits(large.data(), large.size(), &why));
  EXPECT_EQ(why, "larger than 16777216 bytes");

  TiXmlDocument document;
  ParseXmlText(document, deep);
  EXPECT_TRUE(document.Error());
  const std::string path = TestEnv::Root() + "/deep.xml";
  TestEnv::WriteFile(path, deep);
  for (const bool utf8 : {true, false}) {
    TiXmlDocument read;
    why.clear();
    EXPECT_FALSE(LoadXmlDocument(read, W(path), utf8, nullptr, &why));
    EXPECT_EQ(why, "elements nested deeper than 256");
  }
}

}  // namespace
