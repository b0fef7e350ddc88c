// The invitation window: the first invitation of its meeting says what it invites to, accepting
// joins that meeting through the meeting manager, declining and later invitations do nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MeetWindowFixture.h"
#include "Platform/htmlayout/Drivers.h"
#include "Tessel/core/CoreFixture.h"
#include "Tessel/core/FrameOpeners.h"
#include "Tessel/ui/meeting/InviteRecvView.h"

namespace MeetWindowTest {
namespace {

using htmlayout::dom::element;
typedef CMeetView_InviteRecv::InviteRecord InviteRecord;

constexpr int kInvited = 9001;

std::vector<int>& Joins() {
  static std::vector<int> joins;
  return joins;
}

HWND RecordJoin(HWND, int meetingId, int, const wchar_t*, int) {
  Joins().push_back(meetingId);
  return nullptr;
}

InviteRecord Invitation(int meeting, int type = 0, const std::wstring& name = L"Geometry <b>8B</b>") {
  InviteRecord record;
  record.sender = 7;
  record.type = type;
  record.id = meeting;
  record.svrid = 3;
  record.meeting_text = name;
  return record;
}

class InviteRecvWindow : public Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    Joins().clear();
    FrameOpeners::Register(FrameType::kMeeting, RecordJoin);
    window_ = CInviteRecvFrame::OpenFrame(nullptr, kInvited, 0, nullptr, SW_HIDE);
    ASSERT_TRUE(window_);
    ASSERT_TRUE(CoreTest::PumpUntil([&] { return Root().find_first("#CTRL_BROWSER").is_valid(); }));
  }
  void TearDown() override {
    if (IsWindow(window_)) DestroyWindow(window_);
    FrameOpeners::Register(FrameType::kMeeting, nullptr);
    Fixture::TearDown();
  }
  CMeetView_InviteRecv& Window() {
    auto* frame = dynamic_cast<CInviteRecvFrame*>(htmlayout::CHTMLSkinBase::FromWindow(window_));
    return frame->GetView();
  }
  element Root() { return Window().GetRootElement(); }
  std::wstring Shown() { return Root().find_first("#CTRL_BROWSER").text(); }
  int Take(InviteRecord record) {
    int answer = -1;
    core_->PerformData(Window().m_hWnd, &record, &answer);
    CoreTest::Pump();
    return answer;
  }
  void Press(const char* id) {
    ASSERT_TRUE(Platform::HtmlDriver::Click(Root().find_first("#%s", id)));
    CoreTest::Pump();
  }
  bool Closes() {
    return CoreTest::PumpUntil([&] { return !IsWindow(window_); });
  }

  HWND window_ = nullptr;
};

TEST_F(InviteRecvWindow, TheFirstInvitationShowsTheMeetingAsTextAndAcceptJoinsIt) {
  EXPECT_EQ(Take(Invitation(kInvited + 1)), 0) << "another meeting's invitation is not this window's";
  EXPECT_EQ(Shown(), L"");
  EXPECT_EQ(Take(Invitation(kInvited)), 1);
  std::wstring expected = Text(L"MSG_MEETINVITE_RECV");
  expected.replace(expected.find(L"%MEETNAME%"), 10, L"Geometry <b>8B</b>");
  EXPECT_EQ(Shown(), expected);
  EXPECT_FALSE(Root().find_first("b").is_valid()) << "the name is text, no markup";
  ASSERT_TRUE(Window().Invitation());
  EXPECT_EQ(Window().Invitation()->state, 2);
  EXPECT_EQ(Window().Invitation()->server, 3);

  EXPECT_EQ(Take(Invitation(kInvited, 0, L"Another class")), 0) << "one invitation is taken";
  EXPECT_EQ(Shown(), expected);
  EXPECT_EQ(Window().Taken(), 1);

  Press("BTN_ACCEPT");
  EXPECT_TRUE(Closes());
  EXPECT_EQ(Joins(), std::vector<int>{kInvited});
}

TEST_F(InviteRecvWindow, AcceptWithoutAnInvitationOfTypeZeroOnlyCloses) {
  EXPECT_EQ(Take(Invitation(kInvited, 1)), 1);
  EXPECT_EQ(Shown(), L"") << "an invitation of another type says nothing";
  EXPECT_FALSE(Window().Invitation());
  Press("BTN_ACCEPT");
  EXPECT_TRUE(Closes());
  EXPECT_TRUE(Joins().empty());
}

TEST_F(InviteRecvWindow, DecliningClosesWithoutJoiningOrAsking) {
  Take(Invitation(kInvited));
  Press("BTN_REJECT");
  EXPECT_TRUE(Closes());
  EXPECT_TRUE(Joins().empty());
  EXPECT_TRUE(TakeQuestions().empty());
}

}  // namespace
}  // namespace MeetWindowTest
