#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/Paths.h"
#include "Common/TextUtil.h"
#include "Platform/kernel/Kernel.h"

namespace {

TEST(PathsText, SplittingPaths) {
  struct Case {
    const wchar_t* path;
    const wchar_t* name;
    const wchar_t* parent;
    const wchar_t* extension;
  } cases[] = {
      {L"/home/u/Quarne/KivoApp.cfg", L"KivoApp.cfg", L"/home/u/Quarne", L"cfg"},
      {L"C:\\Program\\Tessel.exe", L"Tessel.exe", L"C:\\Program", L"exe"},
      {L"a/b\\c.tar.gz", L"c.tar.gz", L"a/b", L"gz"},
      {L"noext", L"noext", L"", L"noext"},
      {L"\\root", L"root", L"", L"\\root"},
      {L"/root", L"root", L"", L"/root"},
      {L"folder/", L"", L"folder", L"folder/"},
      {L"", L"", L"", L""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetFileNameFromPath(c.path), c.name) << c.path;
    EXPECT_EQ(GetParentFolder(c.path), c.parent) << c.path;
    EXPECT_EQ(GetFileExtension(c.path), c.extension) << c.path;
  }
  EXPECT_EQ(GetFileNameFromPath(nullptr), L"");
  EXPECT_EQ(GetParentFolder(nullptr), L"");
  EXPECT_EQ(GetFileExtension(nullptr), L"");
}

TEST(PathsText, ProgramLocation) {
  const std::wstring folder = GetModuleDirectory();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), L'/');
  EXPECT_EQ(GetModuleFileTitle(), L"PathsTests");
  EXPECT_EQ(GetModuleTitle(), L"PathsTests");
  EXPECT_EQ(GetModulePath(), folder + L"PathsTests");
}

TEST(PathsText, SplitUrl) {
  struct Case {
    const wchar_t* url;
    bool ok;
    const wchar_t* scheme;
    const wchar_t* host;
    WORD port;
    const wchar_t* path;
  } cases[] = {
      {L"WWW.Example.ORG:8080/Some/Path?Q=1", true, L"http", L"www.example.org", 8080, L"/Some/Path?Q=1"},
      {L"ftp://Files.Example.org/Up/File.bin", true, L"ftp", L"files.example.org", 21, L"/Up/File.bin"},
      {L"127.0.0.1/index.htm", true, L"http", L"127.0.0.1", 80, L"/index.htm"},
      {L"HTTPS://host:443\\a\\B", true, L"https", L"host", 443, L"/a/B"},
      {L"http://host.only", false, L"http", L"", 0, L""},
      {L"http://", false, L"http", L"", 0, L""},
  };
  for (const Case& c : cases) {
    std::wstring host = L"x", path = L"x", scheme = L"x";
    WORD port = 1;
    EXPECT_EQ(SplitUrl(c.url, host, path, port, scheme), c.ok) << c.url;
    EXPECT_EQ(scheme, c.scheme) << c.url;
    EXPECT_EQ(host, c.host) << c.url;
    EXPECT_EQ(port, c.port) << c.url;
    EXPECT_EQ(path, c.path) << c.url;
  }
  std::wstring host = L"kept", path, scheme;
  WORD port = 7;
  EXPECT_FALSE(SplitUrl(L"", host, path, port, scheme));
  EXPECT_EQ(host, L"kept");
  EXPECT_EQ(port, 7);
}

TEST(PathsText, ListsAndPipes) {
  std::vector<std::wstring> list{L"before"};
  EXPECT_EQ(SplitString(L"a||b,c|", L'|', list), 5);
  EXPECT_EQ(list, (std::vector<std::wstring>{L"before", L"a", L"", L"b,c", L""}));
  list.clear();
  EXPECT_EQ(SplitString(L"", L',', list), 1);

  EXPECT_EQ(IsInPipeList(L"jpg|png||gif", L"png"), 1);
  EXPECT_EQ(IsInPipeList(L"jpg|png", L"PNG"), 0);
  EXPECT_EQ(IsInPipeList(L"jpg||png", L""), 0);
  EXPECT_EQ(IsInPipeList(L"jpg|png", L"jp"), 0);
}

TEST(PathsText, ReplaceAllReplacesEveryPlaceholderOnce) {
  struct Case {
    const wchar_t* text;
    const wchar_t* from;
    const wchar_t* to;
    const wchar_t* expected;
  };
  for (const Case& c : {Case{L"%d%.a/%d%", L"%d%", L"x.org", L"x.org.a/x.org"},
                        Case{L"aa", L"a", L"aa", L"aaaa"},  // what comes in is not searched again
                        Case{L"none", L"%d%", L"x", L"none"}, Case{L"keep", L"", L"x", L"keep"}}) {
    std::wstring text = c.text;
    ReplaceAll(text, c.from, c.to);
    EXPECT_EQ(text, c.expected) << c.text;
  }
}

TEST(PathsText, HtmlColours) {
  const COLORREF colour = RGB(18, 52, 86);
  EXPECT_EQ(ColorToHtml(colour), L"#123456");
  EXPECT_EQ(ColorFromHtml(L"#123456"), colour);
  EXPECT_EQ(ColorToHtml(RGB(255, 0, 10)), L"#ff000a");
  EXPECT_EQ(ColorFromHtml(L"#FF000A"), RGB(255, 0, 10));
  EXPECT_EQ(ColorFromHtml(L"123456"), 0u);
  EXPECT_EQ(ColorFromHtml(nullptr), 0u);
}

}  // namespace
