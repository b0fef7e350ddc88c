#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

#include "Common/SPItemList.h"
#include "Platform/kernel/CodePages.h"
#include "servers/http/HttpTestServer.h"
#include "support/TestSupport.h"

namespace {

const char kList[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<institutions>\n"
    "  <item id=\"Sch01\" suffix=\"NS.EDU\" domain=\"Dir.North.EDU\" banner=\"Banner.PNG\" logo=\"Logo.png\""
    " bk=\"BK.jpg\" file=\"Files.North.EDU\">North School</item>\n"
    "  <school id=\"sch01\" suffix=\"second.edu\">Second School</school>\n"
    "  <other id=\"E2\" suffix=\"east.edu\">\xC3\x89" "cole Est</other>\n"
    "</institutions>\n";

std::wstring LocalCopy(const std::string& name, const std::string& contents) {
  const std::string path = TestEnv::Root() + "/config/" + name;
  TestEnv::WriteFile(path, contents);
  return Platform::Utf8ToWide(path);
}

TEST(Institutions, LookUpByIdOrNameWithoutCaseFirstMatchAnswers) {
  CSPItemList list;
  ASSERT_TRUE(list.Load(L"", LocalCopy("ins.xml", kList).c_str()));
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0]->id, L"Sch01");  // the id keeps its case, every other field is lower-cased
  EXPECT_EQ(list[0]->name, L"north school");
  EXPECT_EQ(list[2]->name, L"\u00c9cole est");  // only A-Z are lowered
  for (const wchar_t* key : {L"sch01", L"SCH01", L"north school", L"NORTH SCHOOL"}) {
    ASSERT_NE(list.GetSuffix(key), nullptr) << key;
    EXPECT_STREQ(list.GetSuffix(key), L"ns.edu") << key;  // the first of the two "sch01"
  }
  EXPECT_STREQ(list.GetDomain(L"Sch01"), L"dir.north.edu");
  EXPECT_STREQ(list.GetBanner(L"Sch01"), L"banner.png");
  EXPECT_STREQ(list.GetLogo(L"Sch01"), L"logo.png");
  EXPECT_STREQ(list.GetBackground(L"Sch01"), L"bk.jpg");
  EXPECT_STREQ(list.GetFile(L"Sch01"), L"files.north.edu");
  EXPECT_STREQ(list.GetSuffix(L"second school"), L"second.edu");
  EXPECT_STREQ(list.GetBanner(L"e2"), L"");  // no attribute: an empty field
  EXPECT_EQ(list.GetSuffix(L"nowhere"), nullptr);
  EXPECT_EQ(list.GetSuffix(nullptr), nullptr);
}

TEST(Institutions, TheLocalCopyIsUsedWhenNoDownloadIsPossible) {
  const std::wstring path = LocalCopy("ins.xml", kList);
  CSPItemList list;
  ASSERT_TRUE(list.Load(L"http://127.0.0.1:1/ins.xml", path.c_str()));
  EXPECT_STREQ(list.GetSuffix(L"north school"), L"ns.edu");

  // Nothing readable: false, and the list keeps what it held.
  EXPECT_FALSE(list.Load(L"", L""));
  EXPECT_FALSE(list.Load(L"", LocalCopy("empty.xml", "").c_str()));
  EXPECT_FALSE(list.Load(L"", LocalCopy("broken.xml", "<institutions><item id=").c_str()));
  EXPECT_FALSE(list.Load(L"", (path + L".absent").c_str()));
  EXPECT_EQ(list.size(), 3u);
}

// The copy kept from a download is read as the download was: a name holding bytes that are no
// UTF-8 shows the same at the next start.
TEST(Institutions, TheKeptCopyReadsAsTheListThatWasDownloaded) {
  TestHttp::Server http;
  http.SetRoute("/ins.xml", TestHttp::Response{200, {{"Content-Type", "text/xml"}},
                                               "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Root>"
                                               "<item id=\"b\">t\xE5\xE5\xE5\xE5\xE5 a&apos;</item>"
                                               "<item id=\"c\" suffix=\"&#233;.test\">&#x4E2D; x</item></Root>"});
  const std::wstring path = LocalCopy("ins.xml", kList);
  CSPItemList fresh;
  ASSERT_TRUE(fresh.Load(Platform::Utf8ToWide(http.Url("/ins.xml")).c_str(), path.c_str()));
  ASSERT_EQ(fresh.size(), 2u);
  CSPItemList kept;
  ASSERT_TRUE(kept.Load(L"", path.c_str()));
  ASSERT_EQ(kept.size(), fresh.size());
  for (size_t i = 0; i < kept.size(); ++i) {
    EXPECT_EQ(kept[i]->id, fresh[i]->id);
    EXPECT_EQ(kept[i]->name, fresh[i]->name) << i;
    EXPECT_EQ(kept[i]->suffix, fresh[i]->suffix) << i;
  }
}

TEST(Institutions, ARootWithoutChildrenEmptiesTheListAndHoldersKeepTheirItems) {
  CSPItemList list;
  ASSERT_TRUE(list.Load(L"", LocalCopy("ins.xml", kList).c_str()));
  CSPItemList held = list;  // the login window's copy for its selection box
  TiXmlDocument empty;
  empty.Parse("<institutions/>");
  ASSERT_FALSE(empty.Error());
  EXPECT_TRUE(list.Parse(empty));
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.GetDomain(L"sch01"), nullptr);
  EXPECT_EQ(held[0]->suffix, L"ns.edu");
  TiXmlDocument none;
  EXPECT_FALSE(held.Parse(none));
  EXPECT_EQ(held.size(), 3u);
}

}  // namespace
