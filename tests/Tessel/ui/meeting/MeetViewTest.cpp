// Opening the meeting window: it loads its meeting's connection record as it is made, and a
// meeting that cannot be loaded gets no window.
#include <gtest/gtest.h>

#include <string>

#include "Platform/user/User.h"
#include "Tessel/managers/MeetMgrFixture.h"
#include "Tessel/ui/meeting/MeetView.h"

namespace {

const int kFetch = ROOT::GetMeetingT<ROOT::RootData>::kType;

class MeetWindowOpening : public MeetMgrFixture {
 protected:
  void SetUp() override {
    MeetMgrFixture::SetUp();
    LogIn(L"lin");
  }
  int AddMeeting(int kind, bool closed = false) {
    TestServers::DirectoryMeeting meeting;
    meeting.info.name = L"Physics";
    meeting.info.kind = static_cast<int16_t>(kind);
    meeting.info.masters = L"42";
    meeting.info.number2 = 9;
    meeting.info.server_entry =
        L"<R><Entry mcu_addr=\"127.0.0.1:9001\" audio_addr=\"127.0.0.1:9002\" video_addr=\"127.0.0.1:9003\" "
        L"cast_addr=\"127.0.0.1:9004\" /></R>";
    meeting.closed = closed;
    return directory.AddMeeting(meeting);
  }
};

TEST_F(MeetWindowOpening, LoadingHandsTheMeetingsRecordToTheClient) {
  struct Case {
    int kind;
    int fragment;
  };
  for (const Case& c : {Case{17, 1400}, Case{16, 2097152}}) {
    SCOPED_TRACE(c.kind);
    const int id = AddMeeting(c.kind);
    CMeetView view;
    ASSERT_TRUE(view.LoadMeetInfo(id));
    const MeetConnectInfo& loaded = view.GetConnectInfo();
    EXPECT_EQ(loaded.meetId, static_cast<uint32_t>(id));
    EXPECT_EQ(loaded.meetKind, static_cast<uint32_t>(c.kind));
    EXPECT_EQ(loaded.meetName, L"Physics");
    EXPECT_EQ(loaded.meetValue, 9u);
    EXPECT_EQ(loaded.role, 3u);
    EXPECT_EQ(loaded.masterAccount, L"42");
    EXPECT_EQ(loaded.mcuEndpoint.ToString(), "127.0.0.1:9001");
    EXPECT_EQ(loaded.audioEndpoint.ToString(), "127.0.0.1:9002");
    EXPECT_EQ(loaded.videoEndpoint.ToString(), "127.0.0.1:9003");
    EXPECT_EQ(loaded.castEndpoint.ToString(), "127.0.0.1:9004");
    EXPECT_EQ(view.GetVideoFragmentSize(), c.fragment);
  }
  EXPECT_TRUE(TakeNotices().empty());
}

TEST_F(MeetWindowOpening, AMeetingThatCannotBeLoadedLeavesTheClientAsItWas) {
  const int closed = AddMeeting(17, true);
  CMeetView view;
  EXPECT_FALSE(view.LoadMeetInfo(closed));
  EXPECT_EQ(TakeNotices(), std::vector<std::wstring>{Text(L"ERROR_JOINMEET_DENIED")});
  EXPECT_EQ(view.GetConnectInfo().meetId, 0u);
  EXPECT_EQ(view.GetConnectInfo().meetValue, 100u);
  EXPECT_EQ(view.GetVideoFragmentSize(), 2097152);
}

TEST_F(MeetWindowOpening, TheOpenerMakesAHiddenWindowOnceAndReturnsItAgain) {
  const int id = AddMeeting(16);
  HWND window = CMeetFrame::OpenFrame(nullptr, id, 0, nullptr, SW_HIDE);
  ASSERT_TRUE(window);
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_EQ(core_->QueryFrame(CMeetView::kFrameKind, id, 0, nullptr), window);
  const int asked = directory.Requests(kFetch);
  EXPECT_EQ(CMeetFrame::OpenFrame(nullptr, id, 0, nullptr, SW_SHOW), window);
  EXPECT_EQ(directory.Requests(kFetch), asked);  // the open window answers without a fetch
  DestroyWindow(window);
  CoreTest::Pump();
}

TEST_F(MeetWindowOpening, TheOpenerMakesNoWindowForAMeetingThatCannotBeLoaded) {
  EXPECT_EQ(CMeetFrame::OpenFrame(nullptr, 999, 0, nullptr, SW_HIDE), nullptr);  // unknown to the server
  EXPECT_EQ(directory.Requests(kFetch), 1);
  EXPECT_EQ(core_->QueryFrame(CMeetView::kFrameKind, 0, 0, nullptr), nullptr);
  EXPECT_EQ(TakeNotices(), std::vector<std::wstring>{Text(L"ERROR_GETMEET_FAILED")});
}

}  // namespace
