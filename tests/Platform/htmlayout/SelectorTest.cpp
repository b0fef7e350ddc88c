#include <gtest/gtest.h>

#include "HtmlTestHost.h"

namespace {

using htmlayout::dom::element;

std::wstring Ids(const std::vector<element>& found) {
  std::wstring out;
  for (const element& e : found) {
    if (!out.empty()) out += L",";
    out += e.attribute("id");
  }
  return out;
}

// Every selector form the client's windows search their pages with, on the test page.
TEST(HtmlEngineSelectors, EveryFormTheWindowsUseFindsItsElements) {
  HtmlTestHost host;
  ASSERT_TRUE(host.LoadPage(L"enginetest.htm"));
  struct Case {
    const char* scope;  // id of the element searched from; "" for the page's root
    const char* selector;
    const wchar_t* ids;  // all matches in document order
  } cases[] = {
      // By id and name, quoted either way or not at all; values compare whole and exactly.
      {"", "[id='CMD_HOME']", L"CMD_HOME"},
      {"", "#CMD_HOME", L"CMD_HOME"},
      {"", "[name=\"TEXT_NAME\"]", L"TEXT_NAME"},
      {"", "[name='TEXT_NAME']", L"TEXT_NAME"},
      {"", "[name=TEXT_NAME]", L"TEXT_NAME"},
      {"", "[name='TEXT']", L""},
      {"", "[name='text_name']", L""},
      {"", "input[name='TEXT_GOTO']", L"TEXT_GOTO"},
      {"", "input[name=1]", L"AUTOTEXT_1"},
      {"", "input[type=\"text\"][name=\"0\"]", L"AUTOTEXT_0"},
      {"", "button[type=\"radio\"][value=\"1\"]", L"RADIO_1"},
      {"", "textarea[name='CTRL_SUBJECT']", L"CTRL_SUBJECT"},
      {"", "div[name='CTRL_SUBJECT_VIEW']", L"SUBJECT_VIEW"},
      {"", "div[name='main_top']", L"MAIN_TOP"},
      {"", "table[name='options']", L"AUTOMSG"},
      {"", "td[weight=2]", L"W_2"},
      {"", "[role='default-button']", L"ROLE_OK"},
      {"", "[role='cancel-button']", L"ROLE_CANCEL"},
      // Class as an attribute is the whole value; as a class selector one of its words.
      {"CMD_INFO", "div[class=text]", L"CMD_INFO_TEXT"},
      {"", "div[class='text']", L"TAB_1_TEXT,TAB_2_TEXT,TAB8_7_TEXT,CMD_INFO_TEXT"},
      {"", "div.text", L"TAB_1_TEXT,TAB_2_TEXT,TAB8_7_TEXT,MSG_1_TEXT,CMD_INFO_TEXT"},
      {"", "div[class='message']", L"MSG_1"},
      {"", "div[class='tabs8']", L"TABS8"},
      // Selects, trees and message lists.
      {"", "select[id=\"SELECT_USER\"]", L"SELECT_USER"},
      {"SELECT_USER", "popup[type=\"select\"]", L"SELECT_USER_POPUP"},
      {"SELECT_USER", "popup[type='select']", L"SELECT_USER_POPUP"},
      {"SELECT_USER", "caption", L"SELECT_USER_CAPTION"},
      {"SELECT_USER", "option", L"OPT_1,OPT_2,OPT_3"},
      {"", "widget[type=select]", L"TREE"},
      {"", "widget[type='message']", L"MESSAGES"},
      {"TREE", "options", L"CATA_1,CATA_2"},
      {"TREE", "options[cataname]", L"CATA_1,CATA_2"},
      {"TREE", "option[member_id=102]", L"ROW_102"},
      {"TREE", "option[member_id]", L"ROW_101,ROW_102"},
      {"TREE", "option:checked", L""},
      {"MESSAGES", "option[uuid='q-1']", L"Q_1"},
      {"Q_1", "div[class='favor_box']", L"Q_1_FAV"},
      {"Q_1_FAV", "text", L"Q_1_TEXT"},
      {"TREE", "div[class='user_name']", L"ROW_101_NAME,ROW_102_NAME"},
      // Tab strips: :root is the element searched from; the stock strip made tab 1 current.
      {"config", ":root>.strip>[panel=panel-id2]", L"TAB_2"},
      {"config", ":root>[name=panel-id2]", L"PANEL_2"},
      {"config", ":root>[name=\"panel-id2\"]", L"PANEL_2"},
      {"config", "[name]:expanded", L"PANEL_1"},
      {"config", ":root>[name]:expanded", L"PANEL_1"},
      {"config", "[panel]:current", L"TAB_1"},
      {"config", "[name]:collapsed", L"PANEL_2"},
      {"TABS8", "div[class='strip']", L"STRIP8"},
      {"TABS8", "div[panels]", L"PANELS8"},
      {"TABS8", ":root>.strip [panel]", L"TAB8_7,TAB8_9"},
      {"TABS8", ":root>.strip [panel][selected=\"true\"]", L"TAB8_7"},
      {"TABS8", ":root>.strip [panel][default]", L"TAB8_9"},
      {"TABS8", ":root>.strip [panel=panel-id-9]", L"TAB8_9"},
      {"TABS8", ":root>.strip [panel][name=_home]", L"TAB8_9"},
      {"TABS8", ":root>.strip>[panel]", L""},
      {"TABS8", ":root>[name]", L"PANEL8_7,PANEL8_9"},
      // Structure, lists and the page's own elements.
      {"", ":root>body>div[name='main_top']", L"MAIN_TOP"},
      {"", "table[name='options']>tr", L"AUTOMSG_HEAD,AUTOMSG_0,AUTOMSG_1"},
      {"", "#MSG_1 span, #W_1", L"W_1,MSG_1_SPAN"},
      {"", "li:disabled", L"MENUITEM_RECENTCONF"},
      {"MAIN_MENU_CONF", "li:enabled", L"MENUITEM_JOINCONF"},
      {"", "button:checked", L"CB_AUTORUN,RADIO_0"},
      {"", "option:current", L"OPT_2"},
      {"", "#STRIP > div:first-child", L"TAB_1"},
      {"", "#TAB_1 + div", L"TAB_2"},
      {"", "#TAB_1 ~ div", L"TAB_2,TAB_3"},
  };
  for (const Case& c : cases) {
    element scope = *c.scope ? host.ById(c.scope) : host.Root();
    ASSERT_TRUE(scope.is_valid()) << c.scope;
    EXPECT_EQ(Ids(scope.find_all("%s", c.selector)), c.ids) << c.scope << " " << c.selector;
    element first = scope.find_first("%s", c.selector);
    EXPECT_EQ(first.attribute("id"), std::wstring(c.ids).substr(0, std::wstring(c.ids).find(L','))) << c.selector;
  }
}

TEST(HtmlEngineSelectors, NearestAncestorAndTests) {
  HtmlTestHost host;
  ASSERT_TRUE(host.LoadPage(L"enginetest.htm"));
  element span = host.ById("MSG_1_SPAN");
  EXPECT_EQ(span.find_nearest_parent("div[class='message']").attribute("id"), L"MSG_1");
  EXPECT_EQ(host.ById("MSG_1").find_nearest_parent("div[class='message']").attribute("id"), L"MSG_1");
  EXPECT_EQ(host.ById("ROW_102_NAME").find_nearest_parent("options").attribute("id"), L"CATA_1");
  EXPECT_FALSE(span.find_nearest_parent("options").is_valid());
  EXPECT_TRUE(span.test("span"));
  EXPECT_FALSE(span.test("div"));
  // ":root" of a search up the tree is the page's root.
  EXPECT_EQ(std::string(host.ById("TAB_1").find_nearest_parent(":root").get_element_type()), "html");
}

TEST(HtmlEngineSelectors, MalformedSelectorsFindNothing) {
  HtmlTestHost host;
  ASSERT_TRUE(host.LoadPage(L"enginetest.htm"));
  for (const char* bad : {"", "[name", "div[", "#", ":nosuchstate", "div >", "[a~b]", "a,,b"}) {
    EXPECT_TRUE(host.Root().find_all("%s", bad).empty()) << bad;
    EXPECT_EQ(HTMLayoutSelectElements(host.Root(), bad, [](HELEMENT, LPVOID) -> BOOL { return FALSE; }, nullptr),
              HLDOM_INVALID_PARAMETER)
        << bad;
  }
}

}  // namespace
