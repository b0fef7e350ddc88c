// The media share control on a container of the tests' own, with clips made by ffmpeg and served
// by the loopback HTTP server, on the manual clock: the time and state texts, seeking by a click
// on the progress bar, the presenter's commands and a follower's, and a medium opened by the
// presenter going to the file server before its address goes into the meeting.
#include <cstdlib>
#include <string>
#include <vector>

#include "Common/ConfigMgr.h"
#include "Common/Paths.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/kernel/Clock.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/user/CommonDialogs.h"
#include "Platform/user/User.h"
#include "ShareFixture.h"
#include "Tessel/ui/meeting/MeetSharePlayerCtrl.h"
#include "servers/http/HttpTestServer.h"
#include "support/MediaClips.h"
#include "support/TestSupport.h"

namespace ShareTest {
namespace {

using Platform::Utf8ToWide;

class MediaShareCtrl : public ShareFixture {
 protected:
  void SetUp() override {
    const std::string clip = TestEnv::MediaClip(TestEnv::ClipKind{300, 1, false});
    longClip_ = TestEnv::MediaClip(TestEnv::ClipKind{7200, 1, false});
    ASSERT_FALSE(clip.empty() || longClip_.empty()) << "ffmpeg made no clip";
    server_.ServeFolder(clip.substr(0, clip.rfind('/')));
    clipUrl_ = Served(clip);
    // The meeting's file server, where the media come from, in a settings file of the program's.
    static const bool added = [] {
      const std::string path = TestEnv::Root() + "/config/Default.cfg";
      TestEnv::WriteFile(path, "<Root><Section value=\"domain\"/></Root>");
      return GetAppConfig()->AddFile(Utf8ToWide(path).c_str(), L"", 0);
    }();
    ASSERT_TRUE(added);
    GetAppConfig()->SetString(L"domain", L"file", L"127.0.0.1");
  }
  void TearDown() override {
    ShareFixture::TearDown();
    GetAppConfig()->SetString(L"domain", L"file", L"");
  }
  std::string Served(const std::string& path) const { return server_.Url(path.substr(path.rfind('/'))); }
  CMeetSharePlayerCtrl& Player(ULONG host, const std::string& url) {
    auto* control = dynamic_cast<CMeetSharePlayerCtrl*>(
        container_.Make(5, CMeetShareBaseCtrl::kMedia, host, L"", Utf8ToWide(url)));
    EXPECT_NE(control, nullptr) << "type 9 has a media control";
    Pump();
    return *control;
  }
  static std::wstring TextOf(CMeetShareBaseCtrl& control, const char* id) {
    htmlayout::dom::element found = Find(control, id);
    return found.is_valid() ? found.text() : L"?";
  }
  static std::wstring ValueOf(CMeetShareBaseCtrl& control, const char* id) {
    return control.GetElementValue(Utf8ToWide(id).c_str());
  }
  // The position as the page info has it, in whole seconds.
  static double Position(CMeetShareBaseCtrl& control) {
    char* text = nullptr;
    control.AllocPageInfo(&text);
    const std::string info = text ? text : "";
    control.FreePageInfo(text);
    const size_t at = info.find("current_position=\"");
    return at == std::string::npos ? -1 : std::strtod(info.c_str() + at + 18, nullptr);
  }
  static void Tick(CMeetShareBaseCtrl& control) {
    SendMessageW(control.m_hWnd, WM_TIMER, CMeetSharePlayerCtrl::kTimerId, 0);
  }

  Platform::ManualClock clock_;
  Platform::ScopedClock installed_{clock_};
  TestHttp::Server server_;
  std::string clipUrl_, longClip_;
};

TEST(MediaShareCtrlTexts, TimeIsHoursMinutesAndSecondsCutToWholeSeconds) {
  struct Case {
    double position, duration;
    const wchar_t* text;
  } const cases[] = {
      {3605, 7200, L"01:00:05/02:00:00"},
      {65, 270, L"00:01:05/00:04:30"},
      {12.9, 30.99, L"00:00:12/00:00:30"},
      {0.5, 5, L"00:00:00/00:00:05"},
  };
  for (const Case& c : cases) EXPECT_EQ(CMeetSharePlayerCtrl::TimeText(c.position, c.duration), c.text) << c.text;
}

TEST_F(MediaShareCtrl, EveryPlayStateShowsItsTextAndUnknownOnesTheUndefinedOne) {
  CMeetSharePlayerCtrl& control = Player(kTeacher, clipUrl_);
  ASSERT_NE(control.PageWindow(), nullptr) << "the player's page sits at CTRL_SHARE";
  EXPECT_EQ(TextOf(control, "CTRL_STATE"), Text(L"MSG_WMP_STOPPED")) << "a follower's loaded medium stands";
  EXPECT_EQ(TextOf(control, "CTRL_URL"), Utf8ToWide(clipUrl_));
  struct Case {
    int state;
    const wchar_t* key;
  } const cases[] = {
      {0, L"MSG_WMP_UNDEFINED"},  {1, L"MSG_WMP_STOPPED"},      {3, L"MSG_WMP_PLAYING"},
      {8, L"MSG_WMP_MEDIAEND"},   {9, L"MSG_WMP_TRANSITIONING"}, {12, L"MSG_WMP_LAST"},
      {13, L"MSG_WMP_UNDEFINED"}, {-1, L"MSG_WMP_UNDEFINED"},
  };
  for (const Case& c : cases) {
    control.OnStateChanged(c.state, 0);
    EXPECT_EQ(TextOf(control, "CTRL_STATE"), Text(c.key)) << c.state;
    EXPECT_NE(Text(c.key), c.key) << "the table has the text";
  }
}

TEST_F(MediaShareCtrl, TheTimerShowsTimeAndProgressOnlyWhilePlaying) {
  CMeetSharePlayerCtrl& control = Player(kSelf, Served(longClip_));
  Tick(control);
  EXPECT_EQ(TextOf(control, "CTRL_TIME"), L"00:00:00/00:00:00") << "not playing: left as it is";
  Command(control, "CMD_PLAY", HTMLCMD_COMMAND);
  Pump();
  Tick(control);
  EXPECT_EQ(TextOf(control, "CTRL_TIME"), L"00:00:00/00:00:00") << "at 0 nothing is shown yet";
  control.SeekAt(50, 0, 100);
  clock_.Advance(5000);
  Pump();
  Tick(control);
  EXPECT_EQ(TextOf(control, "CTRL_TIME"), L"01:00:05/02:00:00");
  EXPECT_EQ(ValueOf(control, "CTRL_PROGRESS"), L"50");
}

TEST_F(MediaShareCtrl, AClickOnTheProgressBarSeeksThereAndPlays) {
  CMeetSharePlayerCtrl& control = Player(kSelf, clipUrl_);
  htmlayout::dom::element bar = Find(control, "CTRL_PROGRESS");
  ASSERT_TRUE(bar.is_valid());
  const RECT box = bar.get_location(ROOT_RELATIVE | BORDER_BOX);
  ASSERT_GT(box.right - box.left, 100);
  control.OnClick(bar, (box.right - box.left) / 2, 2);
  Pump();
  auto playing = [&] { return ShareFixture::Body(control, "state") == L"3"; };
  EXPECT_TRUE(playing());
  EXPECT_NEAR(Position(control), 150, 1.5);

  container_.sent.clear();
  control.SeekAt(box.left, box.left, box.right);
  Pump();
  EXPECT_EQ(Position(control), 0.0);
  ASSERT_FALSE(container_.sent.empty()) << "a seek is page info";
  EXPECT_NE(container_.sent.back().second.find("current_position=\"0\" action=\"1\""), std::string::npos);

  control.SeekAt(90, 0, 300);
  control.SeekAt(40, 40, 40);
  Pump();
  EXPECT_EQ(Position(control), 90.0) << "a bar of no width seeks nowhere";
}

TEST_F(MediaShareCtrl, OnlyThePresentersCommandsActAndGoIntoTheMeeting) {
  CMeetSharePlayerCtrl& follower = Player(kTeacher, clipUrl_);
  const char* const commands[] = {"CMD_PLAY", "CMD_PAUSE", "CMD_STOP", "CMD_SNAPSHOT"};
  for (const char* id : commands) Command(follower, id, HTMLCMD_COMMAND);
  Pump();
  EXPECT_EQ(ShareFixture::Body(follower, "state"), L"1") << "a member's commands change nothing";
  EXPECT_TRUE(container_.sent.empty());
  EXPECT_EQ(ShareFixture::Body(follower, "host"), L"false");

  follower.SetHost(kSelf);
  Command(follower, "CMD_PLAY", HTMLCMD_COMMAND);
  Pump();
  EXPECT_EQ(ShareFixture::Body(follower, "state"), L"3");
  ASSERT_FALSE(container_.sent.empty());
  EXPECT_EQ(container_.sent.back().first, 0u) << "to everyone";
  EXPECT_NE(container_.sent.back().second.find("url=\"" + clipUrl_ + "\""), std::string::npos);
  Command(follower, "CMD_PAUSE", HTMLCMD_COMMAND);
  Pump();
  EXPECT_EQ(ShareFixture::Body(follower, "state"), L"2");
}

TEST_F(MediaShareCtrl, AnOpenedMediumGoesToTheFileServerAndThePageInfoNamesItsAddress) {
  CMeetSharePlayerCtrl& control = Player(kSelf, clipUrl_);
  const std::string empty = TestEnv::Root() + "/empty.mp4";
  TestEnv::WriteFile(empty, "");
  std::wstring chosen = Utf8ToWide(empty);
  Platform::ScopedFileDialogHook dialog([&](const Platform::FileDialogRequest&, std::wstring& path) {
    path = chosen;
    return !chosen.empty();
  });
  Command(control, "CMD_OPEN", HTMLCMD_COMMAND);
  EXPECT_FALSE(control.HasWorker()) << "an empty file is not shared";

  chosen = Utf8ToWide(longClip_);
  Command(control, "CMD_OPEN", HTMLCMD_COMMAND);
  EXPECT_TRUE(control.HasWorker());
  EXPECT_EQ(control.LocalPath(), chosen);
  container_.sent.clear();
  // The upload's result as the core posts it: the file's address on the file server.
  UI::SharePageT<UI::UiData> result;
  result.value1 = 5;
  result.path = chosen;
  result.url = Utf8ToWide(Served(longClip_));
  SendMessageW(control.m_hWnd, result.kType, reinterpret_cast<WPARAM>(static_cast<SmartData::IData*>(&result)), 0);
  Pump();
  EXPECT_FALSE(control.HasWorker());
  ASSERT_FALSE(container_.sent.empty());
  const std::string& info = container_.sent.back().second;
  EXPECT_NE(info.find("url=\"" + Served(longClip_) + "\""), std::string::npos) << info;
  EXPECT_EQ(info.find(longClip_), std::string::npos) << "never the presenter's own path";
  EXPECT_EQ(ShareFixture::Body(control, "state"), L"3");
  EXPECT_EQ(TextOf(control, "CTRL_URL"), result.url);
}

TEST_F(MediaShareCtrl, WhatOthersNameIsLoadedOnlyFromTheMeetingsFileServer) {
  const std::string offServer[] = {
      "file://" + longClip_,
      longClip_,
      "\\\\fileserver\\share\\clip.mp4",
      "http://files.example/clip.mp4",
      "ftp://127.0.0.1/clip.mp4",
  };
  for (const std::string& url : offServer) {
    CMeetSharePlayerCtrl& listed = Player(kTeacher, url);
    EXPECT_EQ(TextOf(listed, "CTRL_STATE"), Text(L"MSG_WMP_UNDEFINED")) << url;
    container_.CloseAllPageCtrls();
    Pump();
  }

  CMeetSharePlayerCtrl& follower = Player(kTeacher, clipUrl_);
  const std::string prefix = "<page id=\"5\" type=\"9\" creator=\"7\" status=\"1\"><content url=\"";
  const std::string suffix = "\" current_position=\"40\" action=\"-1\" /></page>";
  for (const std::string& url : offServer) {
    const std::string info = prefix + url + suffix;
    follower.ParsePageInfo(info.c_str(), static_cast<int>(info.size()));
    Pump();
    EXPECT_EQ(Position(follower), 0.0) << url;
  }
  const std::string onServer = prefix + Served(longClip_) + suffix;
  follower.ParsePageInfo(onServer.c_str(), static_cast<int>(onServer.size()));
  Pump();
  EXPECT_EQ(Position(follower), 40.0);
  GetAppConfig()->SetString(L"domain", L"file", L"");
  follower.ParsePageInfo((prefix + clipUrl_ + "\" current_position=\"7\" action=\"-1\" /></page>").c_str(), 0);
  Pump();
  EXPECT_EQ(Position(follower), 40.0) << "without a file server nothing is loaded";
}

}  // namespace
}  // namespace ShareTest
