// The element access functions on a loaded page.
#include <gtest/gtest.h>

#include <string>

#include "Platform/htmlayout/HTMLayout.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/resources/Resources.h"
#include "Platform/user/User.h"
#include "Tessel/ui/framework/HTMLHelper.h"
#include "Platform/htmlayout/HTMLayoutCtrl.h"
#include "support/TestSupport.h"

namespace {

using htmlayout::dom::element;

class PageHelper : public htmlayout::CHTMLHelper {
 public:
  element GetRootElement() const override { return window ? element::root_element(window) : element(); }
  HWND window = nullptr;
};

class HtmlHelper : public ::testing::Test {
 protected:
  void SetUp() override {
    Platform::SetModuleFolder(Platform::Utf8ToWide(TestEnv::BinDir()) + L"/");
    page_.window =
        CreateWindowExW(0, HTMLayoutClassNameW(), L"", WS_POPUP, 0, 0, 320, 480, nullptr, nullptr, nullptr, nullptr);
    // The engine's test page, with every kind of element the functions reach.
    static HMODULE pages = LoadLibraryW((Platform::Utf8ToWide(TestEnv::BinDir()) + L"/EngineTestRes.dll").c_str());
    HRSRC found = pages ? FindResourceW(pages, L"enginetest", L"htm") : nullptr;
    ASSERT_TRUE(found);
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(pages, found)));
    ASSERT_TRUE(WTL::LoadPageHtml(page_.window, bytes, SizeofResource(pages, found), nullptr));
  }
  void TearDown() override { DestroyWindow(page_.window); }
  element ById(const char* id) { return page_.GetRootElement().find_first("#%s", id); }

  PageHelper page_;
};

TEST_F(HtmlHelper, WithoutAPageNothingIsFoundOrChanged) {
  PageHelper none;
  EXPECT_FALSE(none.GetElementBool(L"CB_AUTORUN"));
  EXPECT_EQ(none.GetElementText(L"MSG_1_TEXT"), L"");
  EXPECT_EQ(none.GetElementValue(L"TEXT_NAME"), L"");
  EXPECT_FALSE(none.IsElementExpanded(L"panel-id1"));
  EXPECT_FALSE(none.SelectPanel(L"config", L"panel-id2"));
  none.SetElementText(L"MSG_1_TEXT", L"x");
  const std::string path = TestEnv::Root() + "/none.htm";
  none.SaveHtml(Platform::Utf8ToWide(path).c_str());
  EXPECT_FALSE(TestEnv::FileExists(path));
}

TEST_F(HtmlHelper, ValuesAndTextsAreReadAndWrittenByElementId) {
  struct Case {
    const wchar_t* id;
    bool expected;
  } bools[] = {{L"CB_AUTORUN", true}, {L"CB_SOUND", false}, {L"TEXT_GOTO", true}, {L"TEXT_NAME", false},
               {L"NO_SUCH", false}};
  for (const Case& c : bools) EXPECT_EQ(page_.GetElementBool(c.id), c.expected) << Platform::WideToUtf8(c.id);
  EXPECT_EQ(page_.GetElementValue(L"TEXT_NAME"), L"Ann");
  page_.SetElementValue(L"TEXT_GOTO", L"42");
  EXPECT_EQ(page_.GetElementValue(L"TEXT_GOTO"), L"42");
  page_.SetElementValue(L"TEXT_NAME", L"Bob Ray");
  EXPECT_EQ(page_.GetElementValue(L"TEXT_NAME"), L"Bob Ray");
  page_.SetElementText(L"MSG_1_TEXT", L"hello");
  page_.SetElementText(L"MSG_1_TEXT", nullptr);  // leaves it
  EXPECT_EQ(page_.GetElementText(L"MSG_1_TEXT"), L"hello");
  // A second element of the same id, put last: the first in document order is the one read.
  element twin = element::create("div", L"twin");
  twin.set_attribute("id", L"MSG_1_TEXT");
  page_.InsertElement(L"MSG_1", twin, 0x7FFFFFFF);
  EXPECT_EQ(page_.GetElementText(L"MSG_1_TEXT"), L"hello");
  EXPECT_EQ(ById("MSG_1").children_count(), 2u);
}

TEST_F(HtmlHelper, AttributesStylesAndPicturesChangeTheirElement) {
  page_.SetElementAttribute(L"BTN_SEND", L"title", L"Send now");
  EXPECT_EQ(ById("BTN_SEND").attribute("title"), L"Send now");
  page_.RemoveElementAttribute(L"BTN_SEND", L"title");
  EXPECT_EQ(ById("BTN_SEND").get_attribute("title"), nullptr);
  page_.SetElementStyle(L"MAIN_TOP", L"display", L"none");
  EXPECT_EQ(ById("MAIN_TOP").get_style_attribute("display"), L"none");
  page_.SetElementImage(L"MSG_1", L"face \"1\"><b>.png");
  const element box = ById("MSG_1");
  ASSERT_EQ(box.children_count(), 1u);
  EXPECT_STREQ(box.child(0).get_element_type(), "img");
  EXPECT_EQ(box.child(0).attribute("src"), L"face \"1\"><b>.png");
}

TEST_F(HtmlHelper, SelectOptionsAreAddedAndRemovedByName) {
  page_.AddSelectOption(L"SELECT_USER", L"Four", L"4");
  const element added = ById("SELECT_USER_POPUP").find_first("[name=\"Four\"]");
  ASSERT_TRUE(added.is_valid());
  EXPECT_EQ(added.attribute("value"), L"4");
  EXPECT_EQ(added.attribute("class"), L"item");
  EXPECT_EQ(added.text(), L"Four");
  EXPECT_EQ(added.index(), 3u);
  page_.RemoveSelectOption(L"SELECT_USER", L"Four");
  EXPECT_FALSE(ById("SELECT_USER_POPUP").find_first("[name=\"Four\"]").is_valid());
  page_.AddSelectOption(L"TEXT_NAME", L"Five", L"5");  // not a select box
  EXPECT_FALSE(page_.GetRootElement().find_first("[name=\"Five\"]").is_valid());
}

TEST_F(HtmlHelper, TheTabStripSwitchesToANamedPanel) {
  EXPECT_TRUE(page_.SelectPanel(L"config", L"panel-id1"));  // already current
  EXPECT_TRUE(page_.SelectPanel(L"config", L"panel-id2"));
  EXPECT_TRUE(page_.IsElementExpanded(L"panel-id2"));
  EXPECT_FALSE(page_.IsElementExpanded(L"panel-id1"));
  EXPECT_TRUE(ById("TAB_2").get_state(STATE_CURRENT));
  EXPECT_EQ(ById("TAB_2").attribute("selected"), L"true");
  EXPECT_FALSE(ById("TAB_1").get_state(STATE_CURRENT));
  EXPECT_TRUE(page_.SelectPanel(L"config", L"panel-missing"));  // its panel is missing: no change
  EXPECT_TRUE(ById("TAB_2").get_state(STATE_CURRENT));
  EXPECT_FALSE(page_.SelectPanel(L"config", L"panel-none"));
  EXPECT_FALSE(page_.SelectPanel(L"NO_STRIP", L"panel-id1"));
}

TEST_F(HtmlHelper, ThePageIsSavedAsUtf8AfterAByteOrderMark) {
  page_.SetElementText(L"MSG_1_TEXT", L"h\u00e9llo");
  const std::string path = TestEnv::Root() + "/saved.htm";
  page_.SaveHtml(Platform::Utf8ToWide(path).c_str());
  const std::string saved = TestEnv::ReadFile(path);
  ASSERT_GT(saved.size(), 3u);
  EXPECT_EQ(saved.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_NE(saved.find("h\xC3\xA9llo"), std::string::npos);
  EXPECT_NE(saved.find("TEXT_NAME"), std::string::npos);
}

}  // namespace
