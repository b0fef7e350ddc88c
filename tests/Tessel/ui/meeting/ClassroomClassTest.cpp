// Questions, votes and invitations end to end: the running client is the chairman "ann", the
// second member MeetingPeer ("bob"), both joined at the meeting test server; the invitation goes
// through the messenger test server to bob's client.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClassroomFixture.h"
#include "Platform/comctl/CommCtrl.h"
#include "Platform/htmlayout/Drivers.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/user/Dialogs.h"
#include "Platform/user/User.h"
#include "Tessel/core/CoreFixture.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/ui/meeting/InviteSendView.h"
#include "Tessel/ui/meeting/VoteView.h"

namespace ClassroomTest {
namespace {

using CoreTest::PumpUntil;
using htmlayout::dom::element;
typedef std::vector<std::string> Lines;

template <class View>
View* SideView(HWND frame) {
  auto* skin = dynamic_cast<typename View::Frame*>(htmlayout::CHTMLSkinBase::FromWindow(frame));
  return skin ? &skin->GetView() : nullptr;
}

bool Is(const Lines& lines, const std::string& line) { return lines == Lines{line}; }

class ClassFixture : public Fixture {
 protected:
  // Both in the class, ann in the chair as bob's window knows; the meeting's id.
  int BothInClass() {
    const int id = AddMeeting(5, std::to_wstring(annId_), std::to_wstring(bobId_));
    EXPECT_TRUE(JoinFromDialog(id));
    EXPECT_TRUE(PumpUntil([&] { return Meeting(id).Joined(); }));
    EXPECT_TRUE(Is(Bob().Ask("join " + std::to_string(id) + " " + std::to_string(annId_)), "ok"));
    Click(id, "BTN_START", HTMLCMD_BUTTON_CLICK);
    EXPECT_TRUE(Bob().AskUntil("chair", [&](const Lines& lines) { return Is(lines, std::to_string(annId_)); }));
    return id;
  }
  Platform::ScopedDialogHook yes_{[](const Platform::DialogRequest&) -> INT_PTR { return IDOK; }};
};

class QuestionsPageEndToEnd : public ClassFixture {};
class VoteWindowEndToEnd : public ClassFixture {};
class InviteSendWindowEndToEnd : public ClassFixture {};

TEST_F(QuestionsPageEndToEnd, TheMembersQuestionAndFavourReachTheChairmansPage) {
  if (!InPrivateNet()) GTEST_SKIP() << "needs the tests' private network";
  const int id = BothInClass();
  CMeetPage_Question& page = Meeting(id).QuestionPage();
  EXPECT_TRUE(Is(Bob().Ask("ask Why is the sky <i>blue</i>?"), "ok"));
  ASSERT_TRUE(PumpUntil([&] { return page.QuestionCount() == 1; }));
  EXPECT_NE(page.GetRootElement().text().find(L"Why is the sky <i>blue</i>?"), std::wstring::npos);

  Platform::HtmlDriver::TypeText(page.GetRootElement().find_first("#CTRL_MESSAGE"), L"Who has the lab key?");
  Platform::HtmlDriver::Click(page.GetRootElement().find_first("#BTN_SEND"));
  ASSERT_TRUE(PumpUntil([&] { return page.QuestionCount() == 2; }));
  const std::vector<element> rows = page.GetRootElement().find_all("widget[type='message'] > option");
  ASSERT_EQ(rows.size(), 2u);
  const std::wstring own = rows[1].attribute("uuid");
  // Bob favours both questions of his list: his own takes no favour of his.
  EXPECT_TRUE(Bob().AskUntil("favour", [](const Lines& lines) { return Is(lines, "2"); }));
  EXPECT_TRUE(PumpUntil([&] { return page.HasFavoured(own, bobId_); }));
}

TEST_F(VoteWindowEndToEnd, TheChairmansVoteIsAnsweredByTheMemberAndCounted) {
  if (!InPrivateNet()) GTEST_SKIP() << "needs the tests' private network";
  const int id = BothInClass();
  Click(id, "CMD_LAUNCHVOTE", HTMLCMD_COMMAND);
  CMeetView_Vote* vote = SideView<CMeetView_Vote>(core_->QueryFrame(FrameKind::kVote, 0, 0, nullptr));
  ASSERT_TRUE(vote);
  ASSERT_TRUE(PumpUntil([&] { return vote->GetRootElement().find_first("input[name='2']").is_valid(); }));
  const element root = vote->GetRootElement();
  Platform::HtmlDriver::TypeText(root.find_first("textarea[name='CTRL_SUBJECT']"), L"Trip on Friday?");
  Platform::HtmlDriver::TypeText(root.find_first("input[name='1']"), L"Yes");
  Platform::HtmlDriver::TypeText(root.find_first("input[name='2']"), L"No");
  Platform::HtmlDriver::Click(root.find_first("#BTN_SEND"));
  CoreTest::Pump();

  EXPECT_TRUE(Bob().AskUntil("vote 2", [](const Lines& lines) { return Is(lines, "ok"); }))
      << "the vote opened bob's answer window";
  ASSERT_TRUE(PumpUntil([&] { return vote->Record().Total() == 1; }));
  EXPECT_EQ(vote->Record().GetOptions().at(2)->count, 1);
  EXPECT_EQ(vote->Record().GetOptions().at(1)->count, 0);
}

TEST_F(InviteSendWindowEndToEnd, AnInvitationReachesTheOtherClientWhoseAcceptJoinsIt) {
  if (!InPrivateNet()) GTEST_SKIP() << "needs the tests' private network";
  const int id = AddMeeting(5, std::to_wstring(annId_), std::to_wstring(bobId_));
  ASSERT_TRUE(JoinFromDialog(id));
  ASSERT_TRUE(PumpUntil([&] { return Meeting(id).Joined(); }));
  Bob();  // logged in, on a computer
  DB::tFriend bob;
  bob.friend_id = bobId_;
  bob.fullname = L"Bob";
  bob.email = L"bob";
  bob.online = true;
  bob.device = 1;
  CommonMgr::Instance()->funcDB_AppendFriend(bob);

  Click(id, "CMD_INVITE", HTMLCMD_COMMAND);
  CMeetView_InviteSend* invite = SideView<CMeetView_InviteSend>(core_->QueryFrame(FrameKind::kInviteSend, id, 0, nullptr));
  ASSERT_TRUE(invite);
  NVListCtrl& list = invite->ListOf(CMeetView_InviteSend::kFriends);
  ASSERT_TRUE(PumpUntil([&] { return list.m_hWnd && list.FindItem(bobId_); }));
  LVITEMW state{};
  state.stateMask = LVIS_SELECTED;
  state.state = LVIS_SELECTED;
  SendMessageW(list.m_hWnd, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
  Platform::HtmlDriver::Click(invite->GetRootElement().find_first("#BTN_INVITE"));
  CoreTest::Pump();

  EXPECT_TRUE(Bob().AskUntil("invited", [&](const Lines& lines) { return Is(lines, std::to_string(id)); }));
  EXPECT_TRUE(Is(Bob().Ask("accept"), "ok"));
  EXPECT_TRUE(PumpUntil([&] { return Meeting(id).Members().Ids() == std::vector<int>{annId_, bobId_}; }));
}

}  // namespace
}  // namespace ClassroomTest
