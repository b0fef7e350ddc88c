#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "Common/LanguageTable.h"

namespace {

int Load(CLanguageTable& table, const std::string& xml) { return table.LoadXml(xml.data(), static_cast<int>(xml.size())); }

TEST(LanguageTable, TextsByKeyWithLineBreaksAndFirstOfRepeatedKeys) {
  CLanguageTable table;
  ASSERT_EQ(Load(table, "<?xml version=\"1.0\" encoding=\"utf-8\"?><lang>"
                        "<t key=\"MSGBOX_DEFAULTCAPTION\" value=\"\xe6\x8f\x90\xe7\xa4\xba\"/>"
                        "<t key=\"MSG_TWO_LINES\" value=\"one\\r\\ntwo\"/>"
                        "<t key=\"MSG_TWO_LINES\" value=\"later\"/></lang>"),
            1);
  EXPECT_EQ(table.GetText(L"MSGBOX_DEFAULTCAPTION"), L"\u63d0\u793a");
  EXPECT_EQ(table.GetText(L"MSG_TWO_LINES"), L"one\r\ntwo");
  EXPECT_EQ(table.GetText(L"ERROR_NOT_THERE"), L"ERROR_NOT_THERE");
}

TEST(LanguageTable, FilledTextsHaveEveryPlaceholderFilledIn) {
  ASSERT_EQ(Load(GetLanguageTable(),
                 "<lang><t key=\"MSG_FILLED\" value=\"%USERNAME% and %USERNAME% (%ERROR%)\"/></lang>"),
            1);
  EXPECT_EQ(GetFilledText(L"MSG_FILLED", L"%USERNAME%", L"ann"), L"ann and ann (%ERROR%)");
  EXPECT_EQ(GetFilledText(L"MSG_FILLED", L"%ERROR%", L"10054"), L"%USERNAME% and %USERNAME% (10054)");
  EXPECT_EQ(GetFilledText(L"MSG_MISSING", L"%USERNAME%", L"ann"), L"MSG_MISSING");
}

TEST(LanguageTable, BadTextKeepsTableAndEmptyRootEmptiesIt) {
  CLanguageTable table;
  ASSERT_EQ(Load(table, "<r><t key=\"A\" value=\"a\"/></r>"), 1);
  EXPECT_EQ(Load(table, "<r><t key="), 0);
  EXPECT_EQ(Load(table, ""), 0);
  EXPECT_EQ(table.LoadXml(nullptr, 10), 0);
  EXPECT_EQ(table.GetText(L"A"), L"a");
  EXPECT_EQ(Load(table, "<r/>"), 1);
  EXPECT_EQ(table.Count(), 0u);
  EXPECT_EQ(table.GetText(L"A"), L"A");
}

TEST(LanguageTable, TextHandedOutSurvivesReload) {
  CLanguageTable table;
  Load(table, "<r><t key=\"A\" value=\"first\"/></r>");
  std::wstring text = table.GetText(L"A");
  Load(table, "<r><t key=\"A\" value=\"second\"/></r>");
  EXPECT_EQ(text, L"first");
}

TEST(LanguageTable, KeyValueXmlKeepsLastOfRepeatedKeys) {
  auto map = ParseKeyValueXml(L"<r><a key=\"K\" value=\"1\"/><b key=\"K\" value=\"\u4e8c\"/></r>");
  ASSERT_EQ(map.size(), 1u);
  EXPECT_EQ(map[L"K"], L"\u4e8c");
  EXPECT_TRUE(ParseKeyValueXml(L"not xml <").empty());
}

TEST(LanguageTable, LanguageCodes) {
  struct Case {
    int id;
    const wchar_t* code;
  } cases[] = {{2052, L"CHS"}, {1028, L"CHT"}, {1033, L"ENG"}, {1041, L"JPN"}, {1031, L"unsupport"}};
  for (const auto& c : cases) EXPECT_EQ(GetLanguageCode(c.id), c.code) << c.id;

  struct Default {
    const char* lang;
    const wchar_t* code;
  } defaults[] = {{"zh_CN.UTF-8", L"CHS"}, {"zh_TW.UTF-8", L"CHT"}, {"ja_JP.UTF-8", L"JPN"},
                  {"C.UTF-8", L"ENG"}, {"de_DE.UTF-8", L"unsupport"}};
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  for (const auto& d : defaults) {
    setenv("LANG", d.lang, 1);
    EXPECT_EQ(GetLanguageCode(0), d.code) << d.lang;
  }
}

}  // namespace
