// The questions page of the meeting window: asking (three at most), favouring (once, never the
// own question), the rows as the class sees them, and the list handed to a late joiner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/LanguageTable.h"
#include "MeetWindowFixture.h"
#include "Platform/htmlayout/Drivers.h"
#include "Platform/user/User.h"
#include "Tessel/core/CoreFixture.h"
#include "Tessel/core/Tools.h"

namespace MeetWindowTest {
namespace {

using htmlayout::dom::element;
using Platform::HtmlDriver::Click;
typedef CMeetPage_Question::QuestionRecord QuestionRecord;
typedef CMeetPage_Question::FavourRecord FavourRecord;

const wchar_t kFirst[] = L"0F8FAD5B-D9CB-469F-A165-70867728950E";
const wchar_t kSecond[] = L"7C9E6679-7425-40DE-944B-E07FC1F90AE7";

MEET::MeetMember2T<SmartData::IData> Member(int id, const wchar_t* name) {
  MEET::MeetMember2T<SmartData::IData> member;
  member.user_id = id;
  member.account = std::wstring(name) + L"@school.test";
  member.name = name;
  return member;
}

QuestionRecord Question(const wchar_t* uuid, int asker, const wchar_t* name, const std::wstring& text) {
  QuestionRecord question;
  question.question = uuid;
  question.asker = asker;
  question.text = text;
  question.members.push_back(Member(asker, name));
  return question;
}

class QuestionsPage : public Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    ASSERT_TRUE(Open(5));
    Join(kAnn, 0, {{kSelf, 1, -1, L"Lin Wu"}, {kAnn, 3, -1, L"Ann Lee"}, {kBo, 1, -1, L"Bo Chen"}});
    ASSERT_TRUE(Page().m_hWnd);
  }
  CMeetPage_Question& Page() { return View().QuestionPage(); }
  element Root() { return Page().GetRootElement(); }
  std::vector<element> Rows() { return Root().find_all("widget[type='message'] > option"); }
  std::wstring Input() { return Page().GetElementValue(L"CTRL_MESSAGE"); }
  // Types the question and presses the send button, as the user does.
  void Ask(const std::wstring& text) {
    Platform::HtmlDriver::TypeText(Root().find_first("#CTRL_MESSAGE"), text);
    ASSERT_TRUE(Click(Root().find_first("#BTN_SEND")));
    CoreTest::Pump();
  }
  void Deliver(QuestionRecord question, int sender, int meeting = -1) {
    int answer = -1;
    Fixture::Deliver(question, sender, 0, &answer, meeting);
    EXPECT_EQ(answer, 0) << "the other pages see questions too";
  }
  void DeliverFavour(const wchar_t* uuid, int id, const wchar_t* name) {
    FavourRecord favour;
    favour.question = uuid;
    favour.member = Member(id, name);
    int answer = -1;
    Fixture::Deliver(favour, id, 0, &answer);
    EXPECT_EQ(answer, 1) << "the page takes the favour";
  }
  static std::wstring Shown(const element& row) { return row.find_first("div.text_box > text").text(); }
  static std::wstring Favourers(const element& row) { return row.find_first("div.favor_box > text").text(); }
  element FavourButton(const element& row) { return row.find_first("button.btn_favor"); }
};

TEST_F(QuestionsPage, AFourthQuestionIsRefusedWithTheNoticeAndItsTextStays) {
  Ask(L"");
  EXPECT_TRUE(TakeQuestions().empty()) << "an empty input asks nothing";
  answer_ = IDCANCEL;
  Ask(L"Withdrawn question");
  EXPECT_EQ(TakeQuestions(), std::vector<std::wstring>{Text(L"MSGBOX_SENDQUESTION")});
  EXPECT_EQ(Input(), L"") << "a cancelled question is gone from the input";
  EXPECT_EQ(Page().SentCount(), 0);

  answer_ = IDOK;
  for (const wchar_t* text : {L"Why 180 degrees?", L"Is a square a rhombus?", L"What about spheres?"}) Ask(text);
  EXPECT_EQ(TakeQuestions().size(), 3u);
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return Sent<QuestionRecord>().size() == 3; }));
  const std::vector<QuestionRecord> sent = Sent<QuestionRecord>();
  EXPECT_EQ(sent[0].text, L"Why 180 degrees?");
  EXPECT_EQ(sent[0].asker, kSelf);
  ASSERT_EQ(sent[0].members.size(), 1u);
  EXPECT_EQ(sent[0].members[0].name, MEET::OwnProfile().displayName);
  EXPECT_TRUE(CMeetPage_Question::IsGuidText(sent[0].question));
  EXPECT_EQ(MEET::HeaderMeeting(sent[0]), MeetingId());
  EXPECT_EQ(Rows().size(), 3u) << "the own questions show as received ones";

  TakeNotices();
  Ask(L"A fourth one");
  EXPECT_EQ(TakeNotices(), std::vector<std::wstring>{Text(L"ERR_QUESTION_TOOMORE")});
  EXPECT_TRUE(TakeQuestions().empty());
  EXPECT_EQ(Input(), L"A fourth one");
  EXPECT_EQ(Page().SentCount(), 3);
  CoreTest::Pump();
  EXPECT_EQ(Sent<QuestionRecord>().size(), 3u);
}

TEST_F(QuestionsPage, TheAskerCannotFavourAndAFavourAddsItsNameOnce) {
  Ask(L"My own question");
  ASSERT_EQ(Rows().size(), 1u);
  EXPECT_EQ(Rows()[0].attribute("favoured"), L"true");
  Click(FavourButton(Rows()[0]));
  CoreTest::Pump();
  EXPECT_TRUE(Sent<FavourRecord>().empty()) << "nobody favours the own question";

  Deliver(Question(kFirst, kAnn, L"Ann Lee", L"Who proved it first?"), kAnn);
  const element theirs = Rows()[1];
  EXPECT_EQ(theirs.attribute("creator"), L"Ann Lee");
  EXPECT_EQ(Favourers(theirs), L"Ann Lee");
  Click(FavourButton(theirs));
  Click(FavourButton(theirs));
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return !Sent<FavourRecord>().empty(); }));
  CoreTest::Pump();
  const std::vector<FavourRecord> favours = Sent<FavourRecord>();
  ASSERT_EQ(favours.size(), 1u) << "the second press sends nothing";
  EXPECT_EQ(favours[0].question, kFirst);
  EXPECT_EQ(favours[0].member.user_id, kSelf);
  const std::wstring self = MEET::OwnProfile().displayName;
  EXPECT_EQ(Favourers(theirs), L"Ann Lee," + self);
  EXPECT_TRUE(Page().HasFavoured(kFirst, kSelf));
  EXPECT_EQ(theirs.attribute("favoured"), L"true");

  DeliverFavour(kFirst, kBo, L"Bo Chen");
  DeliverFavour(kFirst, kBo, L"Bo Chen");
  EXPECT_EQ(Favourers(theirs), L"Ann Lee," + self + L",Bo Chen") << "the same favour twice adds the name once";
  DeliverFavour(kSecond, kBo, L"Bo Chen");
  EXPECT_EQ(Rows().size(), 2u) << "a favour of a question not listed shows nothing";
  EXPECT_FALSE(Page().HasFavoured(kSecond, kBo));
}

TEST_F(QuestionsPage, ARowShowsTheQuestionsCharactersAndAtMost128OfThem) {
  const std::wstring long128(128, L'a');
  const struct {
    std::wstring text;
    std::wstring shown;
  } kCases[] = {
      {std::wstring(130, L'q'), std::wstring(128, L'q') + L"..."},
      {long128, long128},
      {L"<b>x</b>", L"<b>x</b>"},
  };
  for (const auto& c : kCases) {
    const std::wstring uuid = CTools::CreateGuidString();
    Deliver(Question(uuid.c_str(), kAnn, L"Ann Lee", c.text), kAnn);
    const element row = Rows().back();
    EXPECT_EQ(Shown(row), c.shown);
    EXPECT_EQ(row.find_first("div.text_box").attribute("title"), c.text) << "the whole question as its title";
    EXPECT_FALSE(row.find_first("b").is_valid()) << "no markup of the question";
  }
}

TEST_F(QuestionsPage, QuestionsWhoseKeyIsNoGuidOrOfAnotherMeetingAreIgnored) {
  Deliver(Question(L"x'] option, [uuid", kAnn, L"Ann Lee", L"Odd key"), kAnn);
  Deliver(Question(L"0F8FAD5B-D9CB-469F-A165-70867728950", kAnn, L"Ann Lee", L"Short key"), kAnn);
  Deliver(Question(kFirst, kAnn, L"Ann Lee", L"Elsewhere"), kAnn, MeetingId() + 1);
  EXPECT_EQ(Page().QuestionCount(), 0u);
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(Root().find_first("body").attribute("count"), L"0") << "the page says there is no question";

  // A key listed already keeps its question and shows once more.
  Deliver(Question(kFirst, kAnn, L"Ann Lee", L"First"), kAnn);
  Deliver(Question(kFirst, kBo, L"Bo Chen", L"Again"), kBo);
  ASSERT_EQ(Rows().size(), 2u);
  EXPECT_EQ(Shown(Rows()[1]), L"First");
}

TEST_F(QuestionsPage, TwoQuestionsWithAFavourerSaveAndLoadBackByteForByte) {
  std::string empty = "untouched";
  EXPECT_EQ(Page().SavePageState(empty), 0);
  EXPECT_EQ(empty, "untouched");

  QuestionRecord first = Question(kFirst, kAnn, L"Ann Lee", L"Angles & \"sides\" <of> a triangle?");
  first.stamp = 46083.395833333336;  // 2026/03/02 09:30
  QuestionRecord second = Question(kSecond, kBo, L"Bo Chen", L"Über Winkel");
  second.stamp = 46083.40625;  // 09:45
  Deliver(second, kBo);
  Deliver(first, kAnn);
  DeliverFavour(kFirst, kBo, L"Bo Chen");
  std::string saved;
  const int length = Page().SavePageState(saved);
  ASSERT_EQ(length, static_cast<int>(saved.size()));
  EXPECT_NE(saved.find("<Questions><item uuid=\"0F8FAD5B-D9CB-469F-A165-70867728950E\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("time=\"2026/03/02 09:30\" creator=\"7\">"), std::string::npos) << saved;

  // A late joiner's page reads it and writes the same bytes.
  CMeetPage_Question joiner(View());
  ASSERT_TRUE(joiner.Create(View().m_hWnd, RECT{0, 0, 300, 400}));
  CoreTest::Pump();
  joiner.LoadPageState(saved);
  std::string again;
  joiner.SavePageState(again);
  EXPECT_EQ(again, saved);
  const std::vector<element> rows = joiner.GetRootElement().find_all("widget[type='message'] > option");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].attribute("uuid"), kFirst) << "in key order";
  EXPECT_EQ(Favourers(rows[0]), L"Ann Lee,Bo Chen");
  EXPECT_TRUE(joiner.HasFavoured(kFirst, kBo));

  for (const char* text : {"<Other><item/></Other>", "<Questions><item uuid=", ""}) {
    joiner.LoadPageState(text);
    EXPECT_EQ(joiner.QuestionCount(), 0u) << text;
    EXPECT_TRUE(joiner.GetRootElement().find_all("widget[type='message'] > option").empty());
  }
  joiner.DestroyWindow();
}

}  // namespace
}  // namespace MeetWindowTest
