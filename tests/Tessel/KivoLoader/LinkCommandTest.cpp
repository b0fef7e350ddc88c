// The link grammar: what a kivo: link becomes, and what is refused before anything is sent.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Tessel/KivoLoader/LinkCommand.h"

namespace {

using KivoLoader::LinkCommand;

TEST(UrlLoaderLinks, PairsInKeyOrderTheLastOfAKeyWins) {
  struct Case {
    const wchar_t* link;
    const wchar_t* command;
    std::map<std::wstring, std::wstring> params;
    const wchar_t* commandLine;
  } cases[] = {
      {L"join?room=12&user=ab", L"join", {{L"room", L"12"}, {L"user", L"ab"}}, L"cmd=join#^#room=12#^#user=ab"},
      {L"a?x=1&x=2", L"a", {{L"x", L"2"}}, L"cmd=a#^#x=2"},
      {L"a?flag&y=3", L"a", {{L"y", L"3"}}, L"cmd=a#^#y=3"},
      {L"open", L"open", {}, L"cmd=open"},
      {L"??open?&&z=1&&a=", L"open", {{L"a", L""}, {L"z", L"1"}}, L"cmd=open#^#a=#^#z=1"},
      {L"go?url=http%3a%2f%2fx%2fy&n=a=b", L"go", {{L"n", L"a=b"}, {L"url", L"http%3a%2f%2fx%2fy"}},
       L"cmd=go#^#n=a=b#^#url=http%3a%2f%2fx%2fy"},
  };
  for (const Case& c : cases) {
    LinkCommand link;
    ASSERT_TRUE(KivoLoader::ParseLink(c.link, link)) << c.link;
    EXPECT_EQ(link.command, c.command) << c.link;
    EXPECT_EQ(link.params, c.params) << c.link;
    EXPECT_EQ(KivoLoader::ClientCommandLine(link), c.commandLine) << c.link;
  }
  LinkCommand open;
  ASSERT_TRUE(KivoLoader::ParseLink(L"open", open));
  EXPECT_EQ(KivoLoader::CopyDataBlock(open), std::string("open\0", 5));
}

// The client splits its command line at "#" and "^" and takes the first "cmd" as the command: a
// link must not be able to add a pair or a command of its own, nor carry what is not text.
TEST(UrlLoaderLinks, AnythingButPlainNamesAndValuesIsRefused) {
  const std::wstring longValue(KivoLoader::kMaxValueChars + 1, L'v');
  const std::wstring longName(KivoLoader::kMaxNameChars + 1, L'n');
  std::wstring manyPairs = L"a?";
  for (size_t i = 0; i <= KivoLoader::kMaxPairs; ++i) manyPairs += L"k" + std::to_wstring(i) + L"=1&";
  const std::wstring refused[] = {
      L"", L"?", L"jo in", L"j@in?x=1", L"//join?x=1", L"a?x=1#^#y=2", L"a?x=1#y=2", L"a?x=1^y", L"a?x=\"1\"",
      L"a?x='1'", L"a?x=1 2", L"a?x=1\t2", std::wstring(L"a?x=1\n"), std::wstring(L"a?x=\x7f"), L"a?cmd=evil",
      L"a?=1", L"a?k-y=1", L"a?k y=1", L"a?x=" + longValue, longName, L"a?" + longName + L"=1", manyPairs,
      L"a?x=" + std::wstring(KivoLoader::kMaxLinkChars, L'v'),
  };
  for (const std::wstring& link : refused) {
    LinkCommand parsed;
    EXPECT_FALSE(KivoLoader::ParseLink(link, parsed)) << std::string(link.begin(), link.end());
  }
}

TEST(UrlLoaderLinks, TheLogSeesNoValues) {
  EXPECT_EQ(KivoLoader::MaskedValues(L"dologin?user=ann&password=s3cret&flag"),
            L"dologin?user=***&password=***&flag");
  EXPECT_EQ(KivoLoader::MaskedValues(L"open"), L"open");
  EXPECT_EQ(KivoLoader::MaskedValues(L"a?x=1=2&y"), L"a?x=***&y");
}

}  // namespace
