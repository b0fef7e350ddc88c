#include <gtest/gtest.h>

#include "HtmlTestHost.h"
#include "Platform/kernel/Kernel.h"

namespace {

using htmlayout::dom::element;

class HtmlEngineForms : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(host_.LoadPage(L"enginetest.htm")); }
  HtmlTestHost host_;
};

TEST_F(HtmlEngineForms, ControlsGiveTypedValuesWithTheirSimpleText) {
  struct Case {
    const char* id;
    json::VALUE_TYPE type;
    const wchar_t* text;
  } cases[] = {
      {"TEXT_NAME", json::T_STRING, L"Ann"},     {"TEXT_PWD", json::T_STRING, L""},
      {"TEXT_GOTO", json::T_INT, L"3"},          {"CTRL_SUBJECT", json::T_STRING, L"Subject"},
      {"CB_AUTORUN", json::T_BOOL, L"true"},     {"CB_SOUND", json::T_BOOL, L"false"},
      {"RADIO_0", json::T_BOOL, L"true"},        {"SELECT_USER", json::T_INT, L"2"},
      {"CMD_INFO_TEXT", json::T_STRING, L"0"},
  };
  for (const Case& c : cases) {
    json::value v = host_.ById(c.id).get_value();
    EXPECT_EQ(v.type(), c.type) << c.id;
    EXPECT_EQ(v.to_string(), c.text) << c.id;
  }
  // Text that is no number leaves a number edit without a value.
  host_.ById("TEXT_GOTO").set_value(json::value(L"abc"));
  EXPECT_TRUE(host_.ById("TEXT_GOTO").get_value().is_undefined());
}

TEST_F(HtmlEngineForms, ValuesSetFromTextFollowTheControl) {
  element cb = host_.ById("CB_SOUND");
  cb.set_value(json::value::from_string(L"true"));
  EXPECT_TRUE(cb.get_state(STATE_CHECKED));
  cb.set_value(json::value(0));
  EXPECT_FALSE(cb.get_state(STATE_CHECKED));
  element radio = host_.ById("RADIO_1");
  radio.set_value(json::value(true));
  EXPECT_FALSE(host_.ById("RADIO_0").get_state(STATE_CHECKED)) << "one radio button of a group is checked";
  element select = host_.ById("SELECT_USER");
  select.set_value(json::value(1));
  EXPECT_EQ(host_.ById("SELECT_USER_CAPTION").text(), L"One");
  EXPECT_TRUE(host_.ById("OPT_1").get_state(STATE_CHECKED));
  EXPECT_FALSE(host_.ById("OPT_2").get_state(STATE_CHECKED));
  select.set_value(json::value(L"Three"));  // an option without "value" is matched by its text
  EXPECT_EQ(select.get_value().to_string(), L"Three");
  select.set_value(json::value(L"3/7"));  // no such option: the caption shows the text
  EXPECT_EQ(host_.ById("SELECT_USER_CAPTION").text(), L"3/7");
  EXPECT_EQ(select.get_value().to_string(), L"3/7");
  element edit = host_.ById("TEXT_NAME");
  edit.set_value(json::value(42));
  EXPECT_EQ(edit.get_value().to_string(), L"42");
  EXPECT_TRUE(edit.get_value().is_string());
}

TEST_F(HtmlEngineForms, AFormIsReadAndWrittenByName) {
  htmlayout::named_values values;
  htmlayout::get_values(host_.ById("PANEL_1"), values);
  std::map<std::wstring, std::wstring> expected = {
      {L"TEXT_NAME", L"Ann"},        {L"TEXT_PWD", L""},        {L"TEXT_GOTO", L"3"},
      {L"CTRL_SUBJECT", L"Subject"}, {L"CB_AUTORUN", L"true"},  {L"CB_SOUND", L"false"},
      {L"RADIO_AUTOMSG", L"0"},      {L"SELECT_USER", L"2"},
  };
  ASSERT_EQ(values.size(), expected.size());
  for (const auto& [name, text] : expected) EXPECT_EQ(values[name].to_string(), text) << Platform::WideToUtf8(name);
  EXPECT_TRUE(values[L"RADIO_AUTOMSG"].is_int());

  htmlayout::named_values changes = {
      {L"TEXT_NAME", json::value(L"Bob")}, {L"CB_AUTORUN", json::value(false)}, {L"RADIO_AUTOMSG", json::value(1)},
      {L"SELECT_USER", json::value(1)},    {L"NO_SUCH_FIELD", json::value(5)},
  };
  htmlayout::set_values(host_.Root(), changes);
  EXPECT_EQ(host_.ById("TEXT_NAME").get_value().to_string(), L"Bob");
  EXPECT_FALSE(host_.ById("CB_AUTORUN").get_state(STATE_CHECKED));
  EXPECT_TRUE(host_.ById("RADIO_1").get_state(STATE_CHECKED));
  EXPECT_FALSE(host_.ById("RADIO_0").get_state(STATE_CHECKED));
  EXPECT_EQ(host_.ById("SELECT_USER_CAPTION").text(), L"One");
  values.clear();
  htmlayout::get_values(host_.ById("PANEL_1"), values);
  EXPECT_EQ(values[L"RADIO_AUTOMSG"].to_string(), L"1");
  EXPECT_EQ(values.count(L"NO_SUCH_FIELD"), 0u);
}

TEST(HtmlEngineValues, SimpleTextConversion) {
  struct Case {
    const wchar_t* text;
    json::VALUE_TYPE type;
    const wchar_t* back;
  } cases[] = {
      {L"42", json::T_INT, L"42"},          {L"-7", json::T_INT, L"-7"},
      {L"3.5", json::T_FLOAT, L"3.5"},      {L"true", json::T_BOOL, L"true"},
      {L"false", json::T_BOOL, L"false"},   {L"abc", json::T_STRING, L"abc"},
      {L"", json::T_STRING, L""},           {L"12abc", json::T_STRING, L"12abc"},
      {L"99999999999", json::T_FLOAT, L"99999999999"},
  };
  for (const Case& c : cases) {
    json::value v = json::value::from_string(c.text);
    EXPECT_EQ(v.type(), c.type) << Platform::WideToUtf8(c.text);
    EXPECT_EQ(v.to_string(), c.back) << Platform::WideToUtf8(c.text);
  }
  EXPECT_EQ(json::value(0.1).to_string(), L"0.1");
  EXPECT_EQ(json::value(true).get(0), 1);
  EXPECT_EQ(json::value(L"7").get(0), 0) << "text is no integer";
  EXPECT_TRUE(json::value::from_string(L"42", json::CVT_STRING).is_string());
}

}  // namespace
