// The meeting manager as a module: pruning the recent meetings, joining, a closed meeting.
#include <gtest/gtest.h>

#include <ctime>

#include "MeetMgrFixture.h"
#include "Tessel/ui/chat/ChatProbe.h"
#include "Platform/user/User.h"
#include "Tessel/core/LoginSupport.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/db/tMeeting.h"
#include "Tessel/core/events/UiEvents.h"
#include "Common/Paths.h"
#include "Platform/kernel/CodePages.h"
#include "Tessel/ui/meeting/MeetView.h"
#include "support/TestSupport.h"

namespace {

class MeetMgrModule : public MeetMgrFixture {};

TEST_F(MeetMgrModule, StartupForgetsMeetingsJoinedMoreThanADayAgo) {
  const __time64_t now = static_cast<__time64_t>(std::time(nullptr));
  // Ten minutes either side of the day: the wall clock moves on while a loaded machine runs it.
  const std::vector<std::pair<int, __time64_t>> joined = {{1, now - 86400 - 600}, {2, now - 86400 + 600}, {3, now}};
  for (const auto& [id, time] : joined) {
    DB::tMeeting row;
    row.meet_id = id;
    row.meet_name = L"m" + std::to_wstring(id);
    row.join_time = time;
    LocalDB::Instance().Insert(row);
  }
  Meet().Startup();
  std::vector<DB::tMeeting> recent;
  Meet().funcDB_GetRecentMeetings(recent);
  ASSERT_EQ(recent.size(), 2u);
  EXPECT_EQ(recent[0].meet_id, 3);  // newest first
  EXPECT_EQ(recent[1].meet_id, 2);
}

TEST_F(MeetMgrModule, ASecondJoinWhileAMeetingWindowIsOpenOnlyShowsTheNotice) {
  LogIn(L"lin");
  TestServers::DirectoryMeeting meeting;
  meeting.info.kind = 16;
  meeting.info.server_entry =
      L"<R><Entry mcu_addr=\"127.0.0.1:9001\" audio_addr=\"127.0.0.1:9002\" video_addr=\"127.0.0.1:9003\" /></R>";
  const int id = directory.AddMeeting(meeting);
  Meet().JoinMeeting(id);
  HWND window = core_->QueryFrame(CMeetView::kFrameKind, id, 0, nullptr);
  ASSERT_TRUE(window);
  TakeNotices();  // the window's own: nothing answers at its meeting server's address
  const int asked = directory.Requests(ROOT::GetMeetingT<ROOT::RootData>::kType);
  Meet().JoinMeeting(id + 1);
  EXPECT_EQ(directory.Requests(ROOT::GetMeetingT<ROOT::RootData>::kType), asked);
  EXPECT_EQ(TakeNotices(), std::vector<std::wstring>{Text(L"ERROR_MEETOBTAIN")});
  EXPECT_FALSE(core_->QueryFrame(CMeetView::kFrameKind, id + 1, 0, nullptr));
  DestroyWindow(window);
  CoreTest::Pump();
}

TEST_F(MeetMgrModule, AClosedMeetingLosesItsCacheAndIsAnnounced) {
  LogIn(L"lin");
  const std::string cache = Platform::WideToUtf8(GetUserDataFolder(kOwnId, L"Temp")) + "cache/31/";
  TestEnv::WriteFile(cache + "deep/part.bin", "x");
  MeetMgr::MeetClosed closed;
  closed.meet_id = 31;
  closed.kind = 17;
  closed.peer_id = kOwnId;  // no chat window for the own user
  int handled = 0;
  core_->PerformData(window_, &closed, &handled);
  EXPECT_EQ(handled, 1);
  EXPECT_FALSE(TestEnv::FileExists(cache));
  EXPECT_EQ(TakeNotices(), std::vector<std::wstring>{Text(L"MSG_MEET_CLOSE_PRIVATE")});
  EXPECT_FALSE(core_->QueryFrame(1002, kOwnId, 0, nullptr));
}

TEST_F(MeetMgrModule, APrivateMeetingsEndTellsThePeersChatItsLength) {
  LogIn(L"lin");
  DB::tFriend peer;  // a chat window opens for a contact the database holds
  peer.friend_id = 77;
  peer.fullname = L"Peer";
  LocalDB::Instance().Insert(peer);
  MeetMgr::MeetClosed closed;
  closed.meet_id = 33;
  closed.kind = 17;
  closed.peer_id = 77;
  closed.duration = 65;
  int handled = 0;
  core_->PerformData(window_, &closed, &handled);
  // The peer's chat window shows it as a line of its conversation.
  std::wstring expected = Text(L"MSG_BINSTATE_CLOSED");
  expected.replace(expected.find(L"%TIME%"), 6, L"00:01:05");
  ASSERT_TRUE(CoreTest::PumpUntil([&] {
    HWND chat = core_->QueryFrame(1002, 77, 0, nullptr);
    const std::vector<std::wstring> lines = chat ? ChatTest::Lines(chat) : std::vector<std::wstring>();
    return !lines.empty() && lines.back() == expected;
  }));
  DestroyWindow(core_->QueryFrame(1002, 77, 0, nullptr));
}

TEST_F(MeetMgrModule, TheEvaluationPageGetsTheMeetingIdAsAParameter) {
  LoginTest::Config().SetString(L"conf", L"price", L"");
  EXPECT_EQ(MeetMgr::EvaluationUrl(31), L"");
  LoginTest::Config().SetString(L"conf", L"price", L"http://127.0.0.1/eval?x=1");
  const std::wstring url = MeetMgr::EvaluationUrl(31);
  EXPECT_EQ(url.find(L"http://127.0.0.1/eval?x=1"), 0u);
  EXPECT_EQ(url.substr(url.size() - 10), L"&confid=31");
  EXPECT_EQ(url.find(L"&amp;"), std::wstring::npos);
  LoginTest::Config().SetString(L"conf", L"price", L"");
}

TEST_F(MeetMgrModule, ConferenceModeEndsTheClientAfterTheNotices) {
  LogIn(L"lin");
  LoginTest::Config().SetString(L"config", L"conference_mode", L"TRUE");
  MeetMgr::MeetClosed closed;
  closed.meet_id = 32;
  closed.kind = 1;
  Meet().OnUiData_MeetClosed(closed);
  LoginTest::Config().SetString(L"config", L"conference_mode", L"");
  MSG msg;
  EXPECT_TRUE(PeekMessageW(&msg, window_, 1128, 1128, PM_NOREMOVE));
  EXPECT_EQ(msg.wParam, 1001u);
  EXPECT_EQ(TakeNotices(), std::vector<std::wstring>{Text(L"MSG_MEET_CLOSE")});
}

}  // namespace
