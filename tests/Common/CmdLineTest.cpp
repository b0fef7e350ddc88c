#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Common/CmdLine.h"

namespace {

typedef std::map<std::wstring, std::wstring> Map;

TEST(CmdLine, ParsesHashListsAndLinks) {
  struct Case {
    const wchar_t* text;
    int result;
    Map params;
  } cases[] = {
      // Keys and the command are lower-cased; values keep their case (passwords, tokens).
      {L"cmd=Open#^#User=Bob#^#Id=7", 3, {{L"cmd", L"open"}, {L"id", L"7"}, {L"user", L"Bob"}}},
      {L"cmd=dologin#^#password=PaSs#^#token=AbC", 3,
       {{L"cmd", L"dologin"}, {L"password", L"PaSs"}, {L"token", L"AbC"}}},
      {L"cmd=go#^#url=a#b", 2, {{L"cmd", L"go"}, {L"url", L"a"}}},
      {L"cmd=go#^#x=1=2", 2, {{L"cmd", L"go"}, {L"x", L"1=2"}}},
      {L"cmd=a#^#cmd=b", 1, {{L"cmd", L"b"}}},
      {L"cmd=go#^#plain#^#=v", 2, {{L"cmd", L"go"}, {L"", L"v"}}},
      {L"#^##^#cmd=go#^#", 1, {{L"cmd", L"go"}}},
      {L"kivo:open?id=5&Name=A", 3, {{L"cmd", L"open"}, {L"id", L"5"}, {L"name", L"A"}}},
      {L"KIVO:Open", 1, {{L"cmd", L"open"}}},
      {L"kivo://open?x=1", 2, {{L"cmd", L"//open"}, {L"x", L"1"}}},
      {L"kivo:open&x=1", 1, {{L"cmd", L"open&x=1"}}},
      {L"kivo:open?&&a=1&&b=2", 3, {{L"cmd", L"open"}, {L"a", L"1"}, {L"b", L"2"}}},
      {L"kivo:?&a=1", 1, {{L"cmd", L"&a=1"}}},
      {L"kivo:", 0, {}},
      {L"see wk:open", 1, {{L"cmd", L"open"}}},
      {L"dadu:join?confid=9", 2, {{L"cmd", L"join"}, {L"confid", L"9"}}},
      {L"kivo:open#^#a=1", 1, {{L"a", L"1"}}},
      {L"x%20y=a+b#^#", 1, {{L"x%20y", L"a+b"}}},
  };
  for (const auto& c : cases) {
    CCmdLine line;
    EXPECT_EQ(line.Parse(c.text), c.result) << c.text;
    EXPECT_EQ(line.GetParams(), c.params) << c.text;
  }
}

TEST(CmdLine, UnrecognisedTextsLeaveTheMapAlone) {
  CCmdLine line;
  ASSERT_EQ(line.Parse(L"cmd=keep"), -1);
  ASSERT_EQ(line.Parse(L"cmd=keep#^#"), 1);
  EXPECT_EQ(line.Parse(L""), 0);
  EXPECT_EQ(line.Parse(L"-silent"), 0);
  EXPECT_EQ(line.Parse(L"hello"), -1);
  EXPECT_EQ(line.GetValue(L"cmd"), L"keep");
  EXPECT_EQ(line.GetValue(L"Cmd"), L"");
}

TEST(CmdLine, SerializesCommandFirstThenKeysInOrder) {
  CCmdLine line;
  line.Parse(L"cmd=open#^#b=2#^#a=1");
  const char expected[] = "open\0a\0" "1\0b\0" "2";
  EXPECT_EQ(line.Serialize(), std::string(expected, sizeof expected));
  CCmdLine noCommand;
  noCommand.Parse(L"a=\u4e2d#^#");
  EXPECT_EQ(noCommand.Serialize(), std::string("\0a\0\xe4\xb8\xad\0", 7));
  EXPECT_EQ(noCommand.Count(), 1u);
  CCmdLine empty;
  EXPECT_EQ(empty.Serialize(), "");
}

TEST(CmdLine, MaskedForTheLogWithoutPasswordsOrTokens) {
  struct Case {
    const wchar_t* text;
    const wchar_t* masked;
  } cases[] = {
      {L"cmd=dologin#^#user=Bob#^#password=PaSs#^#domain=x", L"cmd=dologin#^#user=Bob#^#password=***#^#domain=x"},
      {L"cmd=dologin#^#userid=7#^#TOKEN=a&b?c#^#", L"cmd=dologin#^#userid=7#^#TOKEN=***#^#"},
      {L"kivo:dologin?user=bob&Pwd=a?b=c&x=1", L"kivo:dologin?user=bob&Pwd=***&x=1"},
      {L"kivo:dologin?password=s3cret", L"kivo:dologin?password=***"},
      {L"\"cmd=go#^#token=abc\"", L"\"cmd=go#^#token=***"},
      {L"cmd=go#^#password=#^#passwords=keep", L"cmd=go#^#password=#^#passwords=keep"},
      {L"kivo:x:=?pwd=s3cret", L"kivo:x:=?pwd=***"},
      {L"--x=1 kivo:dologin?password=s3cret&user=a", L"--x=1 kivo:dologin?password=***&user=a"},
      {L"--x=1 cmd=go#^#token=abc", L"--x=1 cmd=go#^#token=***"},
      {L"=pwd=s", L"=pwd=***"},
      {L"-silent", L"-silent"},
      {L"", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(MaskCommandSecrets(c.text), c.masked) << c.text;
}

}  // namespace
