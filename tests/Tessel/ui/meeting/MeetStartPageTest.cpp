// The meeting's start page: the lesson shown from the class information, the pictures only from
// local copies, and the start button by role.
#include <gtest/gtest.h>

#include <ctime>

#include "Common/LanguageTable.h"
#include "Common/TextUtil.h"
#include "MeetWindowFixture.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/user/User.h"
#include "Tessel/core/CoreFixture.h"
#include "Tessel/core/Tools.h"
#include "support/TestSupport.h"

namespace MeetWindowTest {
namespace {

using htmlayout::dom::element;
typedef UI::ClassInfoT<UI::UiData> ClassInfo;

class MeetStartPage : public Fixture {
 protected:
  element Page(const char* id) { return View().StartPage().GetRootElement().find_first("[id='%s']", id); }
  std::wstring Picture(const char* id) { return Page(id).get_style_attribute("background-image"); }
  void Show(ClassInfo info) {
    int answer = 0;
    Deliver(info, &answer);
    EXPECT_EQ(answer, 0) << "the start page leaves it to the document page's start page";
  }
  static ClassInfo Whole() {
    ClassInfo info;
    info.class_title = L"Angles and triangles";
    info.class_descp = L"How the angles of a triangle add up.";
    info.start_time = L"2026-03-01T09:30:00";
    info.duration = 45;
    info.bigcoursetypename = L"Maths";
    info.smallcoursetypename = L"Geometry";
    info.teacher_name = L"Mrs Li";
    return info;
  }
  static std::wstring TimeLine(__time64_t start, int duration) {
    return Replaced(Replaced(GetLanguageTable().GetText(L"MEET_TITLE_TIME"), L"%START%", CTools::FormatTime(start)),
                    L"%DURATION%", std::to_wstring(duration));
  }
};

TEST_F(MeetStartPage, TheClassInformationFillsThePage) {
  ASSERT_TRUE(Open(5));
  EXPECT_EQ(View().StartPage().GetRootElement().find_first("body").attribute("loading"), L"true");
  const std::string cover = TestEnv::Root() + "/cover.png";
  TestEnv::WriteFile(cover, "a picture");
  ClassInfo info = Whole();
  info.lesson_cover = Platform::Utf8ToWide(cover);
  info.teacher_picture = L"http://pictures.example/teacher.png";
  Show(info);
  EXPECT_EQ(View().StartPage().GetRootElement().find_first("body").attribute("loading"), L"false");
  EXPECT_EQ(Page("TEXT_TITLE").text(), L"Angles and triangles");
  EXPECT_EQ(Page("TEXT_TITLE").attribute("title"), L"Angles and triangles");
  EXPECT_EQ(Page("TEXT_DESCP").text(), info.class_descp);
  EXPECT_EQ(Page("TEXT_TIMER").text(), TimeLine(CTools::ParseTime(L"2026-03-01T09:30:00", L"%d-%d-%dT%d:%d:%d"), 45));
  EXPECT_EQ(Page("TEXT_SUBJECT").text(), L"Maths Geometry");
  EXPECT_EQ(Page("TEXT_SUBJECT").attribute("title"), L"Maths Geometry");
  EXPECT_EQ(Page("TEXT_TEACHER_NAME").text(), L"Mrs Li");
  EXPECT_EQ(Picture("CTRL_COVER"), htmlayout::CssUrl(L"file://" + Platform::Utf8ToWide(cover)));
  EXPECT_EQ(Picture("CTRL_AVATAR"), htmlayout::CssUrl(L"user_logo.png")) << "no network picture reaches the page";
}

TEST_F(MeetStartPage, AMissingTitleALongDescriptionAndAnUnreadableTime) {
  ASSERT_TRUE(Open(5));
  const std::wstring hundred(100, L'd'), longer = std::wstring(96, L'e') + std::wstring(54, L'f');
  const struct {
    const char* name;
    std::wstring description;
    std::wstring shown;
  } cases[] = {{"exactly 100 characters", hundred, hundred},
               {"150 characters", longer, std::wstring(96, L'e') + L"..."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClassInfo info;
    info.class_descp = c.description;
    info.start_time = L"soon";
    info.smallcoursetypename = L"Geometry";
    const __time64_t before = static_cast<__time64_t>(std::time(nullptr));
    Show(info);
    const __time64_t after = static_cast<__time64_t>(std::time(nullptr));
    EXPECT_EQ(Page("TEXT_TITLE").text(), L"Physics") << "the meeting's name";
    EXPECT_EQ(Page("TEXT_DESCP").text(), c.shown);
    EXPECT_EQ(Page("TEXT_DESCP").attribute("title"), c.description);
    const std::wstring time = Page("TEXT_TIMER").text();
    EXPECT_TRUE(time == TimeLine(before, 0) || time == TimeLine(after, 0)) << "now: " << Platform::WideToUtf8(time);
    EXPECT_EQ(Page("TEXT_SUBJECT").text(), L"Geometry");
    EXPECT_EQ(Picture("CTRL_COVER"), htmlayout::CssUrl(L"bk_meet_info.png"));
  }
}

TEST_F(MeetStartPage, TheStartButtonTakesTheChairForATeacherOnly) {
  const struct {
    int role;
    const wchar_t* text;
    bool asks;
  } cases[] = {{MeetRoles::kMember, L"MSG_BTN_START_MEMBER", false}, {MeetRoles::kAssistant, L"MSG_BTN_START_MASTER", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.role);
    ASSERT_TRUE(Open(16, c.role));
    Show(Whole());
    EXPECT_EQ(Page("BTN_START").text(), Text(c.text));
    EXPECT_EQ(Page("BTN_START").get_style_attribute("display"), L"block");
    const size_t asked = Sent<MEET::SetChairmanT<MEET::MeetData>>().size();
    HtmlCommandRecord record{};
    std::wstring(L"BTN_START").copy(record.id, 9);
    record.element = Page("BTN_START");
    SendMessageW(View().StartPage().m_hWnd, WM_HTMLCOMMAND, HTMLCMD_BUTTON_CLICK, reinterpret_cast<LPARAM>(&record));
    if (c.asks) {
      ASSERT_TRUE(CoreTest::PumpUntil([&] { return Sent<MEET::SetChairmanT<MEET::MeetData>>().size() > asked; }));
      EXPECT_EQ(Sent<MEET::SetChairmanT<MEET::MeetData>>().back().user_id, kSelf);
    } else {
      CoreTest::Pump();
      EXPECT_EQ(Sent<MEET::SetChairmanT<MEET::MeetData>>().size(), asked);
    }
    CloseWindow();
    TakeNotices();
  }
  // A start page without its button.
  ASSERT_TRUE(Open(16, MeetRoles::kMaster));
  CMeetPage_StartPage plain(View(), 0);
  plain.Create(View().m_hWnd, RECT{0, 0, 400, 300});
  plain.ShowClassInfo(Whole());
  EXPECT_EQ(plain.GetRootElement().find_first("[id='BTN_START']").get_style_attribute("display"), L"none");
}

}  // namespace
}  // namespace MeetWindowTest
