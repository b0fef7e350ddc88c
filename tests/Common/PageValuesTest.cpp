// What the client reads from texts that pages, links and downloads hand it: decimal numbers read
// one way everywhere, the addresses an opener may hand to the desktop, the domains of an
// institution list.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "Common/PageValues.h"
#include "Common/SPItemList.h"
#include "Platform/kernel/CodePages.h"
#include "support/TestSupport.h"

namespace {

TEST(PageIntegers, LeadingDigitsAreTheNumberHeldToTheRangeOfInt) {
  const struct {
    const wchar_t* text;
    int number;
  } cases[] = {{L"12", 12},   {L"12x", 12},         {L" 7", 7},           {L"-3", -3},       {L"+4", 4},
               {L"", 0},      {L"x12", 0},          {L"-", 0},            {L"0x1A", 0},      {L"007", 7},
               {L"2147483647", INT_MAX}, {L"99999999999", INT_MAX}, {L"-99999999999", INT_MIN}, {L"1.9", 1}};
  for (const auto& c : cases) EXPECT_EQ(TextToInt(c.text), c.number) << Platform::WideToUtf8(c.text);
}

TEST(OpenedAddresses, OnlyWebAndMailAddressesOpen) {
  const struct {
    const wchar_t* address;
    bool opens;
    bool web;
  } cases[] = {
      {L"http://example.org/", true, true},  {L"HTTPS://example.org/a?b", true, true}, {L"mailto:ann@example.org", true, false},
      {L"file:///etc/passwd", false, false}, {L"javascript:alert(1)", false, false},   {L"/usr/bin/xterm", false, false},
      {L"xterm", false, false},              {L"http://", false, false},                {L" http://example.org/", false, false},
      {L"ftp://example.org/f", false, false}, {L"data:text/html,x", false, false},      {L"", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsOpenableAddress(c.address), c.opens) << Platform::WideToUtf8(c.address);
    EXPECT_EQ(IsWebAddress(c.address), c.web) << Platform::WideToUtf8(c.address);
  }
}

TEST(DownloadedSettings, AnInstitutionWhoseDomainIsNoHostNameIsSkipped) {
  const struct {
    const wchar_t* text;
    bool host;
  } names[] = {{L"dir.north.edu", true}, {L"127.0.0.1", true}, {L"a-b.c", true},      {L"evil.com/x?", false},
               {L"a b", false},          {L"-a.b", false},     {L"a-.b", false},      {L"a..b", false},
               {L"", false},             {L"%domain%", false}, {L"host:8080", false}, {L"école.fr", false}};
  for (const auto& n : names) EXPECT_EQ(IsHostName(n.text), n.host) << Platform::WideToUtf8(n.text);

  const std::string path = TestEnv::Root() + "/config/ins.xml";
  TestEnv::WriteFile(path,
                     "<Root><item id=\"1\" domain=\"dir.north.edu\">North</item>"
                     "<item id=\"2\" domain=\"evil.example/x?y=\">Odd</item>"
                     "<item id=\"3\">No domain</item></Root>");
  CSPItemList list;
  ASSERT_TRUE(list.Load(L"", Platform::Utf8ToWide(path).c_str()));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_STREQ(list.GetDomain(L"1"), L"dir.north.edu");
  EXPECT_EQ(list.GetDomain(L"2"), nullptr);
  EXPECT_STREQ(list.GetDomain(L"3"), L"");
}

}  // namespace
