// The vote windows of a class: the chairman's window composing a vote, sending it and counting
// the answers, and a member's window answering it, each on the meeting window of the fixture.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "MeetWindowFixture.h"
#include "Platform/htmlayout/Drivers.h"
#include "Platform/user/User.h"
#include "Tessel/core/CoreFixture.h"
#include "Tessel/ui/meeting/VoteRecvView.h"
#include "Tessel/ui/meeting/VoteView.h"

namespace MeetWindowTest {
namespace {

using htmlayout::dom::element;
using Platform::HtmlDriver::Click;
using Platform::HtmlDriver::TypeText;
typedef CMeetView_Vote::VoteMessage VoteMessage;
typedef CMeetView_Vote::AnswerMessage AnswerMessage;

constexpr int kCy = 9;

MEET::MeetVoteItemT<SmartData::IData> Item(int number, bool chosen, const std::wstring& text = std::wstring()) {
  MEET::MeetVoteItemT<SmartData::IData> item;
  item.item = number;
  item.selected = chosen;
  item.text = text;
  return item;
}

template <class W>
class SideWindow : public Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    ASSERT_TRUE(Open(5));
    Join(Chairman(), 0,
         {{kSelf, 1, -1, L"Lin Wu"}, {kAnn, 1, -1, L"Ann Lee"}, {kBo, 1, -1, L"Bo Chen"}, {kCy, 1, -1, L"Cy Park"}});
    side_ = W::ShowFrame(Frame(), MeetingId(), &View(), nullptr, SW_HIDE);
    ASSERT_TRUE(side_);
    ASSERT_TRUE(CoreTest::PumpUntil([&] { return Side().GetRootElement().find_first("table").is_valid(); }));
    CoreTest::Pump();
  }
  void TearDown() override {
    if (side_ && IsWindow(side_)) {
      core_->CloseFrame(side_);
      CoreTest::PumpUntil([&] { return !IsWindow(side_); });
    }
    Fixture::TearDown();
  }
  virtual int Chairman() const = 0;

  W& Side() { return *ViewOf<W>(side_); }
  element Root() { return Side().GetRootElement(); }
  void Press(const char* id) {
    ASSERT_TRUE(Click(Root().find_first("#%s", id))) << id;
    CoreTest::Pump();
  }
  int DeliverSide(MEET::MeetData& record, int sender, int extra = 0) {
    FillMeetHeader(sender, extra, MeetingId(), &record);
    int answer = -1;
    core_->PerformData(Side().m_hWnd, &record, &answer);
    CoreTest::Pump();
    return answer;
  }
  // The texts of every row's cells of the table.
  std::vector<std::vector<std::wstring>> Cells(const char* table) {
    std::vector<std::vector<std::wstring>> rows;
    for (const element& row : Root().find_all("table[name='%s'] > tr", table)) {
      rows.emplace_back();
      for (unsigned i = 0; i < row.children_count(); ++i) rows.back().push_back(row.child(i).text());
    }
    return rows;
  }
  bool Closes() {
    return CoreTest::PumpUntil([&] { return !IsWindow(side_); });
  }

  HWND side_ = nullptr;
};

class VoteWindow : public SideWindow<CMeetView_Vote> {
 protected:
  int Chairman() const override { return kSelf; }
  void Write(const std::wstring& subject, const std::vector<std::wstring>& options) {
    TypeText(Root().find_first("textarea[name='CTRL_SUBJECT']"), subject);
    for (size_t i = 0; i < options.size(); ++i) {
      if (static_cast<int>(i) >= Side().RowCount()) Press("BTN_APPEND");
      if (!options[i].empty()) TypeText(Root().find_first("input[name='%d']", static_cast<int>(i + 1)), options[i]);
    }
  }
  VoteMessage SendTwoOptions() {
    Write(L"Which proof first?", {L"Euclid", L"Pythagoras"});
    Press("BTN_SEND");
    TakeQuestions();
    EXPECT_TRUE(CoreTest::PumpUntil([&] { return Sent<VoteMessage>().size() == 1; }));
    return Sent<VoteMessage>().at(0);
  }
  int Answer(int voter, std::vector<MEET::MeetVoteItemT<SmartData::IData>> items, int vote = -1) {
    AnswerMessage answer;
    answer.voter = voter;
    answer.vote = vote < 0 ? MeetingId() : vote;
    answer.items = std::move(items);
    return DeliverSide(answer, voter, kSelf);
  }
};

TEST_F(VoteWindow, RowsOneAndThreeFilledSayOnceThatARowIsEmptyAndSendOptionsOneAndThree) {
  EXPECT_EQ(Cells("options-1").size(), 3u) << "the header and two rows to start with";
  Write(L"Where do we go next week?", {L"Museum", L"", L"<b>Park</b>"});
  ASSERT_EQ(Side().RowCount(), 3);
  Press("BTN_SEND");
  EXPECT_EQ(TakeQuestions(), (std::vector<std::wstring>{Text(L"MSGBOX_NOTOPIC"), Text(L"MSGBOX_SENDVOTE")}));
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return Sent<VoteMessage>().size() == 1; }));
  const VoteMessage vote = Sent<VoteMessage>()[0];
  EXPECT_EQ(vote.creator, kSelf);
  EXPECT_EQ(vote.vote, MeetingId());
  EXPECT_EQ(vote.vote_extra, 0);
  EXPECT_EQ(vote.title, L"Where do we go next week?");
  ASSERT_EQ(vote.items.size(), 2u);
  EXPECT_EQ(vote.items[0].item, 1);
  EXPECT_EQ(vote.items[0].text, L"Museum");
  EXPECT_EQ(vote.items[1].item, 3);
  EXPECT_EQ(vote.items[1].text, L"<b>Park</b>");
  EXPECT_FALSE(vote.items[1].selected);
  EXPECT_EQ(MEET::HeaderMeeting(vote), MeetingId());
  EXPECT_TRUE(IsWindow(side_)) << "the window stays to count";
}

TEST_F(VoteWindow, AVoteWithoutSubjectOrWithOneOptionIsNotSent) {
  const struct {
    std::wstring subject;
    std::vector<std::wstring> options;
    size_t boxes;  // "MSGBOX_NOTOPIC" boxes
  } kCases[] = {
      {L"", {L"Yes", L"No"}, 1},
      {L"Lunch?", {L"Yes", L""}, 2},
      {L"Lunch?", {L"", L""}, 3},
  };
  for (const auto& c : kCases) {
    Side().GetRootElement().find_first("textarea[name='CTRL_SUBJECT']").set_value(json::value(L""));
    for (int n = 1; n <= 2; ++n) Root().find_first("input[name='%d']", n).set_value(json::value(L""));
    Write(c.subject, c.options);
    Press("BTN_SEND");
    EXPECT_EQ(TakeQuestions(), std::vector<std::wstring>(c.boxes, Text(L"MSGBOX_NOTOPIC"))) << c.subject;
  }
  CoreTest::Pump();
  EXPECT_TRUE(Sent<VoteMessage>().empty());
}

TEST_F(VoteWindow, ANinthOptionRowIsRefusedWithTheNotice) {
  TakeNotices();
  for (int i = 0; i < 6; ++i) Press("BTN_APPEND");
  EXPECT_EQ(Side().RowCount(), 8);
  EXPECT_TRUE(TakeNotices().empty());
  ASSERT_TRUE(Root().find_first("input[name='8']").is_valid());
  Press("BTN_APPEND");
  EXPECT_EQ(Side().RowCount(), 8);
  EXPECT_FALSE(Root().find_first("input[name='9']").is_valid());
  std::wstring notice = Text(L"ERROR_VOTEITEM_TOOMUCH");
  notice.replace(notice.find(L"%MAX%"), 5, L"8");
  EXPECT_EQ(TakeNotices(), std::vector<std::wstring>{notice});
}

TEST_F(VoteWindow, EachVoterCountsOnceAndTheResultsShowCountsAndShares) {
  SendTwoOptions();
  TakeNotices();
  EXPECT_EQ(Answer(kAnn, {Item(1, false), Item(2, false)}), 1);
  EXPECT_EQ(Cells("options-2")[1][1], L"0(0%)") << "nothing counted divides nothing";
  EXPECT_EQ(Side().Record().Total(), 0);

  Answer(kAnn, {Item(1, true), Item(2, false)});
  Answer(kBo, {Item(1, true), Item(2, false)});
  Answer(kCy, {Item(1, true), Item(2, true), Item(7, true)});
  const std::vector<std::vector<std::wstring>> cells = Cells("options-2");
  ASSERT_EQ(cells.size(), 4u);
  EXPECT_EQ(cells[0], (std::vector<std::wstring>{Text(L"OPT_MEETVOTE_OPTIONS"), Text(L"OPT_MEETVOTE_COUNT"),
                                                 Text(L"OPT_MEETVOTE_DESCP")}));
  EXPECT_EQ(cells[1], (std::vector<std::wstring>{L"1", L"3(75%)", L"Euclid"}));
  EXPECT_EQ(cells[2], (std::vector<std::wstring>{L"2", L"1(25%)", L"Pythagoras"}));
  EXPECT_EQ(cells[3], (std::vector<std::wstring>{Text(L"OPT_MEETVOTE_TOTAL"), L"4", L""}));
  std::wstring notice = Text(L"MSG_VOTERES");
  notice.replace(notice.find(L"%USERNAME%"), 10, L"Cy Park");
  EXPECT_EQ(TakeNotices().back(), notice);

  // A voter answering again replaces the earlier answer; the sender is the voter, whatever the
  // answer names.
  Answer(kBo, {Item(1, true), Item(2, false)});
  AnswerMessage forged;
  forged.voter = kCy;
  forged.vote = MeetingId();
  forged.items = {Item(1, false), Item(2, false)};
  DeliverSide(forged, kBo, kSelf);
  EXPECT_EQ(Cells("options-2")[1][1], L"2(66%)");
  EXPECT_EQ(Cells("options-2")[2][1], L"1(33%)");
  EXPECT_EQ(Side().Record().Total(), 3);
}

TEST_F(VoteWindow, AnswersOfAnotherVoteOrAtAMemberWhoIsNotChairmanAreNotCounted) {
  SendTwoOptions();
  EXPECT_EQ(Answer(kAnn, {Item(1, true)}, MeetingId() + 1), 1) << "handled, and not counted";
  EXPECT_EQ(Side().Record().Total(), 0);
  Change(kAnn, 0, {});
  EXPECT_EQ(Answer(kBo, {Item(1, true)}), 1);
  EXPECT_EQ(Side().Record().Total(), 0);
  EXPECT_TRUE(Cells("options-2").empty());
}

TEST_F(VoteWindow, ClosingAsksAndEndingAsksFirst) {
  int answer = -1;
  UI::CloseQueryT<UI::UiData> query;
  answer_ = IDCANCEL;
  core_->PerformData(Side().m_hWnd, &query, &answer);
  EXPECT_EQ(answer, 0);
  Press("BTN_CLOSE");
  EXPECT_EQ(TakeQuestions(), (std::vector<std::wstring>{Text(L"MSGBOX_CANCELVOTE"), Text(L"MSGBOX_ENDVOTE")}));
  EXPECT_TRUE(IsWindow(side_));
  answer_ = IDOK;
  core_->PerformData(Side().m_hWnd, &query, &answer);
  EXPECT_EQ(answer, 1);
  Press("BTN_CLOSE");
  EXPECT_TRUE(Closes());
}

class VoteAnswerWindow : public SideWindow<CMeetView_VoteRecv> {
 protected:
  int Chairman() const override { return kAnn; }
  VoteMessage Vote(int creator) {
    VoteMessage vote;
    vote.creator = creator;
    vote.vote = MeetingId();
    vote.title = L"Where do we go <i>next</i> week?";
    vote.items = {Item(1, false, L"Museum"), Item(3, false, L"<b>Park</b>"), Item(4, false, L"Zoo")};
    return vote;
  }
  std::vector<AnswerMessage> Answers() {
    CoreTest::Pump();
    return Sent<AnswerMessage>();
  }
};

TEST_F(VoteAnswerWindow, TheChairmansVoteShowsAsTextAndTheTicksGoBackToTheChairman) {
  VoteMessage vote = Vote(kAnn);
  EXPECT_EQ(DeliverSide(vote, kAnn), 1);
  EXPECT_EQ(Root().find_first("div[name='CTRL_SUBJECT']").text(), L"Where do we go <i>next</i> week?");
  const auto cells = Cells("options");
  ASSERT_EQ(cells.size(), 4u);
  EXPECT_EQ(cells[2][0], L"3");
  EXPECT_EQ(cells[2][2], L"<b>Park</b>");
  EXPECT_FALSE(Root().find_first("b").is_valid());

  ASSERT_TRUE(Click(Root().find_first("button[name='3']")));
  answer_ = IDCANCEL;
  Press("BTN_SEND");
  EXPECT_EQ(TakeQuestions(), std::vector<std::wstring>{Text(L"MSGBOX_SENDVOTE")});
  EXPECT_TRUE(Answers().empty());
  EXPECT_TRUE(IsWindow(side_));
  EXPECT_TRUE(Root().find_first("button[name='3']").get_value().get(false)) << "the tick stays";

  answer_ = IDOK;
  Press("BTN_SEND");
  ASSERT_TRUE(Closes()) << "one answer, then the window goes";
  const std::vector<AnswerMessage> answers = Answers();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].voter, kSelf);
  EXPECT_EQ(answers[0].vote, MeetingId());
  EXPECT_EQ(MEET::HeaderExtra(answers[0]), kAnn) << "addressed to the chairman";
  ASSERT_EQ(answers[0].items.size(), 3u) << "every option, chosen or not";
  const bool kChosen[] = {false, true, false};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(answers[0].items[i].selected, kChosen[i]) << i;
    EXPECT_EQ(answers[0].items[i].text, L"");
  }
}

TEST_F(VoteAnswerWindow, NothingTickedSendsEveryOptionUnchosen) {
  VoteMessage vote = Vote(kAnn);
  DeliverSide(vote, kAnn);
  Press("BTN_SEND");
  ASSERT_TRUE(Closes());
  const std::vector<AnswerMessage> answers = Answers();
  ASSERT_EQ(answers.size(), 1u);
  ASSERT_EQ(answers[0].items.size(), 3u);
  for (const auto& item : answers[0].items) EXPECT_FALSE(item.selected) << item.item;
}

TEST_F(VoteAnswerWindow, AVoteOfAnybodyButTheChairmanIsNotShown) {
  VoteMessage vote = Vote(kBo);
  EXPECT_EQ(DeliverSide(vote, kBo), 0);
  EXPECT_EQ(Root().find_first("div[name='CTRL_SUBJECT']").text(), L"");
  EXPECT_TRUE(Cells("options").empty());
}

TEST_F(VoteAnswerWindow, CancellingAsksAndClosesWithoutAnAnswer) {
  VoteMessage vote = Vote(kAnn);
  DeliverSide(vote, kAnn);
  answer_ = IDCANCEL;
  Press("BTN_CANCEL");
  EXPECT_TRUE(IsWindow(side_));
  answer_ = IDOK;
  Press("BTN_CANCEL");
  EXPECT_EQ(TakeQuestions(), (std::vector<std::wstring>{Text(L"MSGBOX_CANCELVOTE"), Text(L"MSGBOX_CANCELVOTE")}));
  EXPECT_TRUE(Closes());
  EXPECT_TRUE(Answers().empty());
}

TEST_F(VoteAnswerWindow, NoWindowOpensForAMeetingWithoutItsWindow) {
  EXPECT_FALSE(CMeetView_VoteRecv::ShowFrame(Frame(), MeetingId() + 1, nullptr, nullptr, SW_HIDE));
  EXPECT_FALSE(CMeetView_VoteRecv::Frame::OpenFrame(Frame(), 5, MeetingId() + 1, nullptr, SW_HIDE));
}

}  // namespace
}  // namespace MeetWindowTest
