#include <gtest/gtest.h>

#include "HtmlTestHost.h"
#include "Platform/user/User.h"

namespace {

using htmlayout::dom::element;

class HtmlEngineMarkup : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(host_.LoadPage(L"enginetest.htm")); }
  HtmlTestHost host_;
};

TEST_F(HtmlEngineMarkup, PagesNestAsWrittenWithTheirAttributesAndText) {
  // The engine's own elements stay where the page put them (no HTML5 repairs).
  element select = host_.ById("SELECT_USER");
  ASSERT_EQ(select.children_count(), 2u);
  EXPECT_STREQ(select.child(0).get_element_type(), "caption");
  EXPECT_STREQ(select.child(1).get_element_type(), "popup");
  EXPECT_EQ(select.child(1).children_count(), 3u);
  element table = host_.ById("AUTOMSG");
  EXPECT_EQ(table.children_count(), 3u) << "rows are the table's own children";
  EXPECT_STREQ(table.child(1).get_element_type(), "tr");
  element cata = host_.ById("CATA_1");
  EXPECT_EQ(cata.children_count(), 3u);
  EXPECT_EQ(cata.attribute("cataname"), L"Friends");
  EXPECT_EQ(host_.ById("ROW_101").get_attribute_int("member_id"), 101);
  EXPECT_EQ(host_.ById("OPT_1").text(), L"One");
  EXPECT_EQ(host_.ById("MSG_1").text(), L"hi");
  EXPECT_EQ(host_.ById("TAB8_7").get_attribute("panels"), nullptr);
  EXPECT_NE(host_.ById("PANELS8").get_attribute("panels"), nullptr);
  EXPECT_EQ(host_.ById("SELECT_USER_CAPTION").text(), L"Two") << "the caption shows the selected option";
  // Void elements stay empty wherever they stand.
  element box = element::create("div");
  box.set_html(std::string("<colgroup><col id=C1><col id=C2></colgroup><p>a<br>b<img src=x.png>c</p>"));
  EXPECT_EQ(box.child(0).children_count(), 2u);
  EXPECT_EQ(box.child(1).children_count(), 2u);
  EXPECT_EQ(box.child(1).text(), L"abc");
  // The root, its parent and the element's window.
  EXPECT_STREQ(host_.Root().get_element_type(), "html");
  EXPECT_FALSE(host_.Root().parent().is_valid());
  EXPECT_EQ(host_.ById("MSG_1").get_element_hwnd(true), host_.window);
  EXPECT_EQ(host_.ById("MSG_1").root(), host_.Root());
}

TEST_F(HtmlEngineMarkup, InnerAndOuterHtmlAreUtf8Markup) {
  element msg = host_.ById("MSG_1");
  EXPECT_EQ(msg.get_html(false), "<div class=\"text big\" id=\"MSG_1_TEXT\"><span id=\"MSG_1_SPAN\">hi</span></div>");
  EXPECT_EQ(host_.ById("MSG_1_SPAN").get_html(true), "<span id=\"MSG_1_SPAN\">hi</span>");
  element main = host_.ById("MAIN_TOP");
  main.set_text(L"a<b & \"c\" \x4e2d");
  EXPECT_EQ(main.get_html(false), "a&lt;b &amp; \"c\" \xe4\xb8\xad");
  main.set_attribute("title", L"x\"y&z");
  EXPECT_EQ(main.get_html(true),
            "<div name=\"main_top\" id=\"MAIN_TOP\" title=\"x&quot;y&amp;z\">a&lt;b &amp; \"c\" \xe4\xb8\xad</div>");
  // An attribute whose name cannot stand in markup is left out rather than change the element.
  element odd = element::create("span");
  odd.set_attribute("a b", L"1");
  odd.set_attribute("c", L"2");
  EXPECT_EQ(odd.get_html(true), "<span c=\"2\"></span>");
  // Markup written out reads back as the same tree.
  element copy = element::create("div");
  copy.set_html(msg.get_html(true));
  EXPECT_EQ(copy.get_html(false), msg.get_html(true));
}

// Markup is read where the tokenizer reads it, and what it held is written back so that it reads
// back the same.
TEST_F(HtmlEngineMarkup, TagsCommentsAndReferencesEndWhereTheTokenizerEndsThem) {
  const struct {
    const char* markup;
    const char* written;
  } cases[] = {
      {"<!--a--!><tr><td>y</td></tr>", "<tr><td>y</td></tr>"},
      {"<!--><tr><td>y</td></tr>", "<tr><td>y</td></tr>"},
      {"<!---><tr><td>y</td></tr>", "<tr><td>y</td></tr>"},
      {"<</>t->", "&lt;t-&gt;"},
      {"<b a/='><tr><td>'>y</td></tr></b>", "<b a=\"\" ='=\"\"><tr><td>'&gt;y</td></tr></b>"},
      {"<b>&#2;&#13;&#x7f;&#xfffe;</b>", "<b>&#2;&#13;&#127;&#65534;</b>"},
      {"<b title=\"&#1;\">c</b>", "<b title=\"&#1;\">c</b>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.markup);
    element box = element::create("div");
    box.set_html(std::string(c.markup));
    EXPECT_EQ(box.get_html(false), c.written);
  }
}

TEST_F(HtmlEngineMarkup, SetHtmlReplacesOrAddsChildren) {
  element table = host_.ById("AUTOMSG");
  table.set_html(std::string("<tr id=\"R1\"><td>x</td></tr><tr id=\"R2\"><td><input name=\"v\" id=\"V\" value=\"7\"></td></tr>"));
  ASSERT_EQ(table.children_count(), 2u);
  EXPECT_EQ(table.child(0).attribute("id"), L"R1");
  EXPECT_FALSE(host_.ById("AUTOMSG_HEAD").is_valid());
  EXPECT_EQ(host_.ById("V").get_value().to_string(), L"7") << "new controls work at once";
  table.set_html(std::string("<tr id=\"R3\"></tr>"), SIH_APPEND_AFTER_LAST);
  table.set_html(std::string("<tr id=\"R0\"></tr>"), SIH_INSERT_AT_START);
  std::wstring ids;
  for (unsigned i = 0; i < table.children_count(); ++i) ids += table.child(i).attribute("id") + L" ";
  EXPECT_EQ(ids, L"R0 R1 R2 R3 ");
  element r1 = host_.ById("R1");
  r1.set_html(std::string("<tr id=\"R1a\"></tr><tr id=\"R1b\"></tr>"), SOH_REPLACE);
  EXPECT_FALSE(r1.is_valid());
  EXPECT_EQ(table.child(1).attribute("id"), L"R1a");
  EXPECT_EQ(table.child(2).attribute("id"), L"R1b");
  EXPECT_EQ(table.children_count(), 5u);
}

TEST_F(HtmlEngineMarkup, ElementsAreCreatedInsertedDetachedAndDeleted) {
  element popup = host_.ById("SELECT_USER_POPUP");
  element option = element::create("option", L"Four");
  option.set_attribute("value", L"4");
  EXPECT_FALSE(option.parent().is_valid());
  EXPECT_EQ(option.get_element_hwnd(true), nullptr);
  popup.insert(option, 1);
  EXPECT_EQ(popup.child(1), option);
  EXPECT_EQ(option.index(), 1u);
  popup.append(element::create("option", L"Last"));
  EXPECT_EQ(popup.child(4).text(), L"Last");
  option.detach();
  EXPECT_TRUE(option.is_valid()) << "a detached element can go back in";
  EXPECT_EQ(popup.children_count(), 4u);
  popup.insert(option, 0);
  EXPECT_EQ(popup.child(0).text(), L"Four");
  popup.child(3).destroy();
  EXPECT_EQ(popup.children_count(), 4u);
  EXPECT_EQ(popup.child(3).text(), L"Last");
  popup.clear();
  EXPECT_EQ(popup.children_count(), 0u);
  EXPECT_FALSE(option.is_valid());
  // An element cannot go into its own subtree.
  element cata = host_.ById("CATA_1");
  EXPECT_EQ(HTMLayoutInsertElement(cata, host_.ById("ROW_101"), 0), HLDOM_INVALID_PARAMETER);
}

TEST_F(HtmlEngineMarkup, AHandleKeptAcrossTheRemovalOfItsElementIsReportedDead) {
  element row = host_.ById("ROW_101");
  element name = host_.ById("ROW_101_NAME");
  row.destroy();
  for (element* e : {&row, &name}) {
    EXPECT_FALSE(e->is_valid());
    EXPECT_EQ(e->text(), L"");
    EXPECT_EQ(e->get_attribute("member_id"), nullptr);
    EXPECT_EQ(e->children_count(), 0u);
    EXPECT_FALSE(e->find_first("*").is_valid());
    e->set_attribute("x", L"y");
    e->set_html(std::string("<b>late</b>"));
    e->set_state(STATE_CHECKED);
    EXPECT_EQ(e->get_state(), 0u);
    EXPECT_FALSE(e->send_event(BUTTON_CLICK));
  }
  UINT count = 0;
  EXPECT_EQ(HTMLayoutGetChildrenCount(row, &count), HLDOM_INVALID_HANDLE);
  EXPECT_EQ(host_.ById("ROW_102").index(), 1u) << "after the catalogue's caption";
  // A new page kills every element of the old one.
  element kept = host_.ById("CMD_HOME");
  ASSERT_TRUE(host_.LoadPage(L"enginetest.htm"));
  EXPECT_FALSE(kept.is_valid());
  EXPECT_TRUE(host_.ById("CMD_HOME").is_valid());
  // And destroying the window kills the page.
  element last = host_.ById("CMD_HOME");
  DestroyWindow(host_.window);
  EXPECT_FALSE(last.is_valid());
}

TEST_F(HtmlEngineMarkup, ChildrenSortWithAComparator) {
  struct ByNameDescending : element::comparator {
    int compare(const element& a, const element& b) override { return b.text().compare(a.text()); }
  } order;
  element popup = host_.ById("SELECT_USER_POPUP");
  popup.sort(order);
  EXPECT_EQ(popup.child(0).text(), L"Two");
  EXPECT_EQ(popup.child(1).text(), L"Three");
  EXPECT_EQ(popup.child(2).text(), L"One");
  element cata = host_.ById("CATA_1");
  struct ByMember : element::comparator {
    int compare(const element& a, const element& b) override {
      return b.get_attribute_int("member_id") - a.get_attribute_int("member_id");
    }
  } byMember;
  cata.sort(byMember, 1);
  EXPECT_STREQ(cata.child(0).get_element_type(), "caption") << "the caption keeps its place";
  EXPECT_EQ(cata.child(1).attribute("id"), L"ROW_102");
}

}  // namespace
