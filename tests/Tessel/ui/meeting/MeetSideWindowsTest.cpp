// The meeting window's side windows: the invitation and vote windows opened by its commands, one
// per meeting, and the vote records routed to the vote windows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "MeetWindowFixture.h"
#include "Platform/user/User.h"
#include "Tessel/core/CoreFixture.h"
#include "Tessel/ui/meeting/InviteSendView.h"
#include "Tessel/ui/meeting/VoteRecvView.h"
#include "Tessel/ui/meeting/VoteView.h"

namespace MeetWindowTest {
namespace {

typedef CMeetView_Vote::VoteMessage VoteMessage;
typedef CMeetView_Vote::AnswerMessage AnswerMessage;

class MeetSideWindows : public Fixture {
 protected:
  void TearDown() override {
    for (int kind : {FrameKind::kInviteSend, FrameKind::kVote, FrameKind::kVoteRecv}) {
      while (HWND open = Opened(kind)) {
        DestroyWindow(open);
        CoreTest::Pump();
      }
    }
    Fixture::TearDown();
  }
  void Start(int chairman) {
    ASSERT_TRUE(Open(5));
    Join(chairman, 0, {{kSelf, 1, -1, L"Lin Wu"}, {kAnn, 1, -1, L"Ann Lee"}, {kBo, 1, -1, L"Bo Chen"}});
  }
  HWND Opened(int kind) { return core_->QueryFrame(kind, 0, 0, nullptr); }
  // The frame's size, its being on top, and its centre against the work area's.
  void ExpectPlaced(HWND frame, int width, int height) {
    RECT rect{}, work{};
    GetWindowRect(frame, &rect);
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(rect.right - rect.left, width);
    EXPECT_EQ(rect.bottom - rect.top, height);
    EXPECT_NE(GetWindowLongW(frame, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_LE(std::abs((rect.left + rect.right) - (work.left + work.right)), 1);
    EXPECT_LE(std::abs((rect.top + rect.bottom) - (work.top + work.bottom)), 1);
  }
  // Whether the frame asks for attention; the question ends its asking.
  static bool Flashing(HWND frame) {
    FLASHWINFO stop{sizeof(FLASHWINFO), frame, FLASHW_STOP, 0, 0};
    return FlashWindowEx(&stop) != FALSE;
  }
  VoteMessage Vote(int id, const std::wstring& subject) {
    VoteMessage vote;
    vote.creator = kAnn;
    vote.vote = id;
    vote.title = subject;
    MEET::MeetVoteItemT<SmartData::IData> item;
    item.item = 1;
    item.text = L"Yes";
    vote.items = {item};
    return vote;
  }
};

TEST_F(MeetSideWindows, ASecondInviteCommandBringsTheOpenWindowBack) {
  Start(kSelf);
  Command("CMD_INVITE", HTMLCMD_COMMAND);
  const HWND invite = Opened(FrameKind::kInviteSend);
  ASSERT_TRUE(invite);
  EXPECT_TRUE(IsWindowVisible(invite));
  EXPECT_EQ(htmlayout::CHTMLSkinBase::FromWindow(invite)->GetOwnerFrame(), Frame());
  ExpectPlaced(invite, 520, 380);
  CMeetView_InviteSend* view = ViewOf<CMeetView_InviteSend>(invite);
  ASSERT_TRUE(view);
  EXPECT_EQ(view->GetFrameKey1(), MeetingId());

  ShowWindow(invite, SW_HIDE);
  Command("CMD_INVITE", HTMLCMD_COMMAND);
  CoreTest::Pump();
  EXPECT_TRUE(IsWindowVisible(invite)) << "the open window came to the front";
  DestroyWindow(invite);
  CoreTest::Pump();
  EXPECT_FALSE(Opened(FrameKind::kInviteSend)) << "one window only";
}

TEST_F(MeetSideWindows, TheVoteCommandOpensOneVoteWindowOfTheMeeting) {
  Start(kSelf);
  Command("CMD_LAUNCHVOTE", HTMLCMD_COMMAND);
  const HWND vote = Opened(FrameKind::kVote);
  ASSERT_TRUE(vote);
  ExpectPlaced(vote, 560, 460);
  EXPECT_FALSE(htmlayout::CHTMLSkinBase::FromWindow(vote)->GetOwnerFrame());
  ASSERT_TRUE(ViewOf<CMeetView_Vote>(vote));
  EXPECT_EQ(ViewOf<CMeetView_Vote>(vote)->Record().Id(), MeetingId());
  Command("CMD_LAUNCHVOTE", HTMLCMD_COMMAND);
  DestroyWindow(vote);
  CoreTest::Pump();
  EXPECT_FALSE(Opened(FrameKind::kVote));
}

TEST_F(MeetSideWindows, TheChairmansVoteOpensTheAnswerWindowAndAnyoneElsesNothing) {
  Start(kAnn);
  VoteMessage forged = Vote(MeetingId(), L"From Bo");
  forged.creator = kAnn;
  Deliver(forged, kBo);
  EXPECT_FALSE(Opened(FrameKind::kVoteRecv)) << "only the chairman sends votes";

  VoteMessage vote = Vote(MeetingId(), L"Trip on Friday?");
  Deliver(vote, kAnn);
  const HWND answer = Opened(FrameKind::kVoteRecv);
  ASSERT_TRUE(answer);
  ExpectPlaced(answer, 560, 460);
  CMeetView_VoteRecv* view = ViewOf<CMeetView_VoteRecv>(answer);
  ASSERT_TRUE(view);
  EXPECT_EQ(view->Record().Subject(), L"Trip on Friday?") << "delivered as it opened";

  SetForegroundWindow(Frame());
  VoteMessage again = Vote(MeetingId(), L"Trip on Saturday?");
  Deliver(again, kAnn);
  EXPECT_EQ(Opened(FrameKind::kVoteRecv), answer);
  EXPECT_EQ(view->Record().Subject(), L"Trip on Saturday?");
  EXPECT_TRUE(Flashing(answer));
}

TEST_F(MeetSideWindows, AnAnswerReachesOnlyAnOpenVoteWindow) {
  Start(kSelf);
  AnswerMessage answer;
  answer.voter = kAnn;
  answer.vote = MeetingId();
  MEET::MeetVoteItemT<SmartData::IData> item;
  item.item = 1;
  item.selected = true;
  answer.items = {item};
  Deliver(answer, kAnn, kSelf);
  EXPECT_FALSE(Opened(FrameKind::kVote)) << "a late answer opens nothing";

  Command("CMD_LAUNCHVOTE", HTMLCMD_COMMAND);
  const HWND vote = Opened(FrameKind::kVote);
  ASSERT_TRUE(vote);
  TakeNotices();
  SetForegroundWindow(Frame());
  Deliver(answer, kAnn, kSelf);
  std::wstring taken = Text(L"MSG_VOTERES");
  taken.replace(taken.find(L"%USERNAME%"), 10, L"Ann Lee");
  EXPECT_EQ(TakeNotices(), std::vector<std::wstring>{taken}) << "the vote window took the answer";
  EXPECT_TRUE(Flashing(vote));
}

}  // namespace
}  // namespace MeetWindowTest
