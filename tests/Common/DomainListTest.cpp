#include <gtest/gtest.h>

#include <string>
#include <tinyxml.h>

#include "Common/DomainList.h"
#include "Platform/kernel/Kernel.h"
#include "support/TestSupport.h"

namespace {

std::wstring W(const std::string& text) { return Platform::Utf8ToWide(text); }

std::wstring Names(const CDomainList& list) {
  std::wstring names;
  for (const auto& entry : list.Domains()) names += entry->domain + L"=" + std::to_wstring(entry->isDefault) + L";";
  return names;
}

TEST(DomainList, LoadsTheCopyOnDiskAndSavesInOrder) {
  const std::string path = TestEnv::Root() + "/home/Documents/Quarne/0/config/domains.xml";
  TestEnv::WriteFile(path,
                     "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                     "<Domains><d domain=\"school.example\" default=\"0\"/><item domain=\"\" default=\"1\"/>"
                     "<item domain=\"Ärzte.example\" default=\"1\"/><item domain=\"plain.example\"/></Domains>");
  CDomainList list;
  // No body can be fetched from the address: the copy an earlier run left serves.
  ASSERT_TRUE(list.Load(L"http://127.0.0.1:1/domains.xml", W(path).c_str()));
  EXPECT_EQ(Names(list), L"school.example=0;Ärzte.example=1;plain.example=0;");
  EXPECT_EQ(list.GetDefault(), L"Ärzte.example");

  list.SetDefault(L"new.example");
  EXPECT_EQ(Names(list), L"school.example=0;Ärzte.example=0;plain.example=0;new.example=1;");
  ASSERT_TRUE(list.Save(L""));  // the path it was loaded from
  EXPECT_EQ(TestEnv::ReadFile(path),
            "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Root>\n"
            "    <item domain=\"school.example\" default=\"0\" />\n"
            "    <item domain=\"\xC3\x84rzte.example\" default=\"0\" />\n"
            "    <item domain=\"plain.example\" default=\"0\" />\n"
            "    <item domain=\"new.example\" default=\"1\" />\n</Root>\n");

  list.SetDefault(L"school.example");
  EXPECT_EQ(list.GetDefault(), L"school.example");
  list.SetDefault(L"");
  EXPECT_EQ(list.GetDefault(), L"school.example");
  EXPECT_EQ(list.Domains().size(), 4u);
}

TEST(DomainList, FailuresLeaveTheListAsItWas) {
  const std::string path = TestEnv::Root() + "/domains-good.xml";
  TestEnv::WriteFile(path, "<Root><item domain=\"a.example\" default=\"1\"/></Root>");
  CDomainList list;
  ASSERT_TRUE(list.Load(L"", W(path).c_str()));
  const std::string broken = TestEnv::Root() + "/domains-broken.xml";
  TestEnv::WriteFile(broken, "<Root><item domain=");
  EXPECT_FALSE(list.Load(L"", W(broken).c_str()));
  EXPECT_FALSE(list.Load(L"", W(TestEnv::Root() + "/absent.xml").c_str()));
  EXPECT_FALSE(list.Load(L"", L""));
  TiXmlDocument empty;
  EXPECT_FALSE(list.Parse(empty));
  EXPECT_EQ(Names(list), L"a.example=1;");

  TiXmlDocument noEntries;
  noEntries.Parse("<Root/>");
  EXPECT_TRUE(list.Parse(noEntries));
  EXPECT_EQ(list.GetDefault(), L"");
  EXPECT_EQ(GetDomainList(), GetDomainList());
}

}  // namespace
