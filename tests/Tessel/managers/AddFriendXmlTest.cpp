#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

#include "Common/LanguageTable.h"
#include "MsgrFixture.h"
#include "Platform/kernel/CodePages.h"
#include "Tessel/managers/MsgrMgr.h"

namespace {

const MsgrMgr::NoticeSender kAnn{L"Ann Lee", L"ann@school.example"};

// The notice's XML parsed back; fails the test when it does not parse.
const TiXmlElement* Parse(TiXmlDocument& document, const std::wstring& xml) {
  document.Parse(Platform::WideToUtf8(xml).c_str(), nullptr, TIXML_ENCODING_UTF8);
  EXPECT_FALSE(document.Error()) << document.ErrorDesc();
  return document.RootElement();
}

std::string Attribute(const TiXmlElement* element, const char* name) {
  const char* value = element ? element->Attribute(name) : nullptr;
  return value ? value : "(none)";
}

TEST(AddFriendXml, AnAnswerWithoutMessageHasItsAttributesInOrderAndNoContent) {
  EXPECT_EQ(MsgrMgr::MakeAddFriendXml(kAnn, L"{ID}", L"ack", nullptr, L"false"),
            L"<AddFriend id=\"{ID}\" from=\"Ann Lee\" fullname=\"Ann Lee\" email=\"ann@school.example\" type=\"ack\" "
            L"accept=\"false\" />");
  EXPECT_EQ(MsgrMgr::MakeAddFriendXml(kAnn, L"{ID}", L"msg", nullptr, nullptr),
            L"<AddFriend id=\"{ID}\" from=\"Ann Lee\" fullname=\"Ann Lee\" email=\"ann@school.example\" type=\"msg\" />");
}

TEST(AddFriendXml, MarkupInNamesAndMessagesSurvivesAParse) {
  const MsgrMgr::NoticeSender odd{L"A\"<&>\u4e2d", L"o'brien@x"};
  const std::wstring message = L"hi <b> & \"you\" \u00e9";
  const std::wstring xml = MsgrMgr::MakeAddFriendXml(odd, L"{ID}", L"request", message.c_str(), L"true");
  EXPECT_NE(xml.find(L"<![CDATA["), std::wstring::npos);
  TiXmlDocument document;
  const TiXmlElement* root = Parse(document, xml);
  ASSERT_TRUE(root);
  EXPECT_EQ(Attribute(root, "fullname"), Platform::WideToUtf8(odd.fullName));
  EXPECT_EQ(Attribute(root, "email"), "o'brien@x");
  EXPECT_EQ(Attribute(root, "accept"), "true");
  ASSERT_TRUE(root->GetText());
  EXPECT_EQ(Platform::Utf8ToWide(root->GetText()), message);
}

// Every text child in order, as a reader joins CDATA sections.
std::string AllText(const TiXmlElement* element) {
  std::string text;
  for (const TiXmlNode* child = element->FirstChild(); child; child = child->NextSibling()) {
    if (const TiXmlText* piece = child->ToText()) text += piece->Value();
  }
  return text;
}

TEST(AddFriendXml, AMessageHoldingTheCDataEndIsSplitAndJoinsBack) {
  const wchar_t* messages[] = {L"a]]>b", L"]]>", L"]]]>", L"x]]>]]>y", L"]]>>]]", L"<![CDATA[z]]>", L""};
  for (const wchar_t* message : messages) {
    const std::wstring xml = MsgrMgr::MakeAddFriendXml(kAnn, L"{ID}", L"request", message, L"true");
    TiXmlDocument document;
    const TiXmlElement* root = Parse(document, xml);
    ASSERT_TRUE(root) << Platform::WideToUtf8(xml);
    EXPECT_EQ(Attribute(root, "accept"), "true") << Platform::WideToUtf8(xml);
    EXPECT_EQ(Platform::Utf8ToWide(AllText(root)), message) << Platform::WideToUtf8(xml);
    EXPECT_FALSE(root->NextSibling()) << Platform::WideToUtf8(xml);
  }
}

TEST(AddFriendXml, EachNoticeHasItsKindTypeAcceptTextAndTime) {
  MsgrTest::LoadTextsAndSettings();
  struct Case {
    int kind;
    bool accept;
    const char* type;
    const char* acceptText;
    const wchar_t* textKey;  // null: the request text
    bool dated;
  };
  const Case cases[] = {
      {MsgrMgr::kAddFriendRequest, false, "request", "false", nullptr, false},
      {MsgrMgr::kAddFriendAck, false, "ack", "false", L"MSG_ADDFRIEND_ACK_REFUSED_2", true},
      {MsgrMgr::kAddFriendAck, true, "ack", "true", L"MSG_ADDFRIEND_ACK_ACCEPTED_2", true},
      {MsgrMgr::kAddFriendMsg, false, "msg", "(none)", L"MSG_ADDFRIEND_MSG_2", true},
      {MsgrMgr::kAddFriendDel, true, "del", "(none)", L"MSG_ADDFRIEND_DEL_2", true},
  };
  for (const Case& c : cases) {
    const MsgrMgr::AddFriendNotice notice = MsgrMgr::MakeAddFriendNotice(kAnn, c.kind, c.accept, L"Add me?");
    EXPECT_EQ(notice.GetType(), 7036);
    EXPECT_EQ(notice.sender, c.kind);
    EXPECT_EQ(notice.time > 0, c.dated) << c.type;
    TiXmlDocument document;
    const TiXmlElement* root = Parse(document, notice.body);
    ASSERT_TRUE(root) << c.type;
    EXPECT_EQ(Attribute(root, "type"), c.type);
    EXPECT_EQ(Attribute(root, "accept"), c.acceptText) << c.type;
    EXPECT_EQ(Attribute(root, "fullname"), "Ann Lee");
    EXPECT_EQ(Attribute(root, "id").size(), 36u) << c.type;  // 8-4-4-4-12, no braces
    std::wstring expected = L"Add me?";
    if (c.textKey) {
      expected = GetLanguageTable().GetText(c.textKey);
      ASSERT_NE(expected.find(L"%USERNAME%"), std::wstring::npos) << c.type;
      expected.replace(expected.find(L"%USERNAME%"), 10, L"Ann Lee");
    }
    ASSERT_TRUE(root->GetText()) << c.type;
    EXPECT_EQ(Platform::Utf8ToWide(root->GetText()), expected) << c.type;
  }
}

TEST(AddFriendXml, TheRefusedAnswerCarriesTheRefusalInTheSendersName) {
  MsgrTest::LoadTextsAndSettings();
  const MsgrMgr::AddFriendNotice notice = MsgrMgr::MakeAddFriendNotice(kAnn, MsgrMgr::kAddFriendAck, false, nullptr);
  EXPECT_NE(notice.body.find(L"accept=\"false\""), std::wstring::npos);
  EXPECT_NE(notice.body.find(L"<![CDATA[Ann Lee declined your friend request.]]>"), std::wstring::npos) << notice.body;
}

TEST(AddFriendXml, EveryNoticeGetsANewId) {
  const MsgrMgr::AddFriendNotice a = MsgrMgr::MakeAddFriendNotice(kAnn, MsgrMgr::kAddFriendMsg, false, nullptr);
  const MsgrMgr::AddFriendNotice b = MsgrMgr::MakeAddFriendNotice(kAnn, MsgrMgr::kAddFriendMsg, false, nullptr);
  EXPECT_NE(a.body.substr(0, 60), b.body.substr(0, 60));
}

}  // namespace
