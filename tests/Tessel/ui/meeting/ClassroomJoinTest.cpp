// A class end to end: joined from the running client's meeting-number dialog at the meeting test
// server and kept alive there, and two members whose windows follow the same chair and
// microphones as the meeting server hands them out.
#include <gtest/gtest.h>

#include "ClassroomFixture.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Tessel/core/CoreFixture.h"

namespace ClassroomTest {
namespace {

using CoreTest::PumpUntil;

class ClassroomJoin : public Fixture {};

std::vector<std::string> Lines(std::initializer_list<int> ids) {
  std::vector<std::string> lines;
  for (int id : ids) lines.push_back(std::to_string(id));
  return lines;
}

TEST_F(ClassroomJoin, AClassJoinedFromTheMeetingNumberDialogConnectsAndBeatsOnTicks1_46And91) {
  if (!InPrivateNet()) GTEST_SKIP() << "needs the tests' private network";
  const int id = AddMeeting(17, std::to_wstring(annId_));
  ASSERT_TRUE(JoinFromDialog(id));
  // The directory asked, the window's own clock stands still from here.
  UseManualClock();
  ASSERT_TRUE(PumpUntil([&] { return meetingServer_.Joins() == 1; })) << "the meeting server took the join";
  EXPECT_EQ(meetingServer_.Members(id), std::vector<int>{annId_});
  ASSERT_TRUE(PumpUntil([&] { return Meeting(id).Joined(); }));
  EXPECT_TRUE(IsWindowVisible(MeetingFrame(id))) << "connected, the window comes forward";
  ASSERT_EQ(Meeting(id).Ticks(), 0);

  std::vector<int> beats;
  for (int tick = 1; tick <= 91; ++tick) {
    const size_t before = log_.Find(L"CMeetClient::SendMcuHeartbeat()").size();
    Step();
    if (log_.Find(L"CMeetClient::SendMcuHeartbeat()").size() > before) beats.push_back(Meeting(id).Ticks());
  }
  EXPECT_EQ(beats, (std::vector<int>{1, 46, 91}));
  EXPECT_TRUE(PumpUntil([&] { return meetingServer_.Heartbeats() == 3; })) << meetingServer_.Heartbeats();
}

TEST_F(ClassroomJoin, BothWindowsListBothMembersAndFollowTheChairAndTheMicrophoneTheServerHandsOut) {
  if (!InPrivateNet()) GTEST_SKIP() << "needs the tests' private network";
  const int id = AddMeeting(5, std::to_wstring(annId_), std::to_wstring(bobId_));
  ASSERT_TRUE(JoinFromDialog(id));
  ASSERT_TRUE(PumpUntil([&] { return Meeting(id).Joined(); }));
  ASSERT_EQ(Bob().Ask("join " + std::to_string(id) + " " + std::to_string(annId_)), std::vector<std::string>{"ok"});

  EXPECT_TRUE(PumpUntil([&] { return Meeting(id).Members().Ids() == std::vector<int>{annId_, bobId_}; }));
  std::vector<std::string> both = Lines({annId_, bobId_});
  both.insert(both.begin(), "1");
  EXPECT_TRUE(Bob().AskUntil("members", [&](const std::vector<std::string>& lines) { return lines == both; }));

  // The teacher takes the chair; the other member's window shows it.
  Click(id, "BTN_START", HTMLCMD_BUTTON_CLICK);
  EXPECT_TRUE(PumpUntil([&] { return Meeting(id).GetConnectInfo().chairmanId == static_cast<uint32_t>(annId_); }));
  EXPECT_TRUE(PumpUntil([&] {
    return Meeting(id).GetRootElement().find_first("body").attribute("host") == L"true";
  }));
  EXPECT_TRUE(Bob().AskUntil("chair", [&](const std::vector<std::string>& lines) { return lines == Lines({annId_}); }));

  // A member asks to speak and the meeting server grants the microphone, to both.
  EXPECT_EQ(Bob().Ask("applymic"), std::vector<std::string>{"ok"});
  EXPECT_TRUE(PumpUntil([&] { return Meeting(id).MicHolders() == std::vector<int>{bobId_}; }));
  EXPECT_TRUE(Bob().AskUntil("holders", [&](const std::vector<std::string>& lines) { return lines == Lines({bobId_}); }));
  EXPECT_EQ(Meeting(id).Members().Find(bobId_)->micPosition, 0);

  EXPECT_EQ(Bob().Ask("leave"), std::vector<std::string>{"ok"});
  EXPECT_TRUE(PumpUntil([&] { return Meeting(id).Members().Ids() == std::vector<int>{annId_}; }));
}

}  // namespace
}  // namespace ClassroomTest
