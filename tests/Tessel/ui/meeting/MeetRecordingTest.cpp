// The meeting window records the desktop into a file the user chose in the course files: through
// the logging recording library for what it asks of the recorder, and through the real one for
// the file it makes.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "Common/Paths.h"
#include "MeetWindowFixture.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Folders.h"
#include "Platform/media/WaveInSources.h"
#include "Platform/user/CommonDialogs.h"
#include "Platform/user/User.h"
#include "Tessel/core/CoreFixture.h"
#include "Tessel/libvidora/ScreenPattern.h"
#include "Tessel/meeting/VidoraDoubleLibrary.h"
#include "support/TestSupport.h"

namespace {

using MeetWindowTest::Fixture;

class MeetRecording : public Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    ASSERT_TRUE(library_.Loaded());
    CMeetView::UseRecorderLibrary(library_.Path());
    ASSERT_TRUE(Open(1, MeetRoles::kMaster));
    library_.Reset(false);
  }
  void TearDown() override {
    Fixture::TearDown();
    CMeetView::UseRecorderLibrary(L"");
  }
  // The record button as the page sends it.
  void Click(const char* id) { Command(id, HTMLCMD_BUTTON_CLICK); }
  std::string Calls() const { return library_.Calls(); }

  VidoraDoubleLibrary library_;
  // The save dialog's answer (empty: cancelled) and what it was offered.
  std::wstring chosen_;
  std::vector<Platform::FileDialogRequest> dialogs_;
  Platform::ScopedFileDialogHook dialog_{[this](const Platform::FileDialogRequest& request, std::wstring& chosen) {
    dialogs_.push_back(request);
    chosen = chosen_;
    return !chosen_.empty();
  }};
  const std::wstring root_ = Platform::Utf8ToWide(TestEnv::Root());
};

TEST_F(MeetRecording, StartProposesACourseFileAndRecordsTheWholeDesktop) {
  chosen_ = root_ + L"/lesson.mp4";
  Click("CMD_RECORD_START");
  ASSERT_EQ(dialogs_.size(), 1u);
  EXPECT_EQ(dialogs_[0].kind, L"GetSaveFileName");
  EXPECT_EQ(dialogs_[0].owner, View().m_hWnd);
  const std::wstring folder = GetUserDataFolder(kSelf, L"CourseFiles");
  EXPECT_TRUE(FileExists(folder.c_str()));
  EXPECT_TRUE(std::regex_match(Platform::WideToUtf8(dialogs_[0].initial),
                               std::regex(std::regex_replace(Platform::WideToUtf8(folder), std::regex("[.+]"), "\\$&") +
                                          "20[0-9]{6}_[0-9]{4}_[0-9]{4}\\.mp4")))
      << Platform::WideToUtf8(dialogs_[0].initial);
  const std::string w = std::to_string(GetSystemMetrics(SM_CXSCREEN));
  const std::string h = std::to_string(GetSystemMetrics(SM_CYSCREEN));
  EXPECT_EQ(Calls(), "Vidora_Enviroment_Init\nVidora_Create 32000 2 0 0 " + w + " " + h + " 0 0 " + w + " " + h +
                         " 2048 15\nVidora_Startup 1\nVidora_StartRecord 1 " + Platform::WideToUtf8(chosen_) + " 1\n");
  EXPECT_EQ(Body("record"), L"start");
  EXPECT_TRUE(TakeQuestions().empty());
}

TEST_F(MeetRecording, TheChosenNameRecordsIntoAnMp4) {
  struct Case {
    const wchar_t* chosen;
    const wchar_t* recorded;
  };
  for (const Case& c : {Case{L"a", L"a.mp4"}, Case{L"x.mp4", L"x.mp4"}, Case{L".mp4", L".mp4.mp4"},
                        Case{L"notes.txt", L"notes.txt.mp4"}, Case{L"a.mp4.old", L"a.mp4.old"}}) {
    SCOPED_TRACE(Platform::WideToUtf8(c.chosen));
    library_.Reset(false);
    chosen_ = root_ + L"/" + c.chosen;
    answer_ = IDOK;
    Click("CMD_RECORD_START");
    EXPECT_NE(Calls().find(" " + Platform::WideToUtf8(root_) + "/" + Platform::WideToUtf8(c.recorded) + " 1\n"),
              std::string::npos)
        << Calls();
    Click("CMD_RECORD_STOP");
  }
}

// Start, pause, resume and stop as the buttons show them; the recorder hears of a start and a
// stop only.
TEST_F(MeetRecording, ASecondStartResumesAndStopAsksFirst) {
  chosen_ = root_ + L"/lesson.mp4";
  Command("CMD_RECORD_START", HTMLCMD_COMMAND);
  const std::string started = Calls();
  Click("CMD_RECORD_PAUSE");
  EXPECT_EQ(Body("record"), L"pause");
  Click("CMD_RECORD_START");
  EXPECT_EQ(Body("record"), L"start");
  EXPECT_EQ(dialogs_.size(), 1u) << "no second dialog";
  EXPECT_EQ(Calls(), started) << "no second recording";

  answer_ = IDCANCEL;
  Click("CMD_RECORD_STOP");
  EXPECT_EQ(TakeQuestions(), std::vector<std::wstring>{Text(L"MSGBOX_REC_CLOSE")});
  EXPECT_TRUE(View().IsRecording());
  EXPECT_EQ(Body("record"), L"start");

  answer_ = IDOK;
  Command("CMD_RECORD_STOP", HTMLCMD_COMMAND);
  EXPECT_EQ(TakeQuestions().size(), 1u);
  EXPECT_FALSE(View().IsRecording());
  EXPECT_EQ(Body("record"), L"stop");
  EXPECT_EQ(Calls(), started + "Vidora_Shutdown 1\nVidora_StopRecord 1\nVidora_Delete 1\nVidora_Enviroment_Free\n");

  Click("CMD_RECORD_STOP");
  EXPECT_TRUE(TakeQuestions().empty()) << "a stop with no recording asks nothing";
}

TEST_F(MeetRecording, ACancelledDialogOrAFailedStartLeavesTheRecordUnset) {
  Click("CMD_RECORD_START");
  EXPECT_EQ(dialogs_.size(), 1u);
  EXPECT_EQ(Calls(), "");

  library_.Reset(true);
  chosen_ = root_ + L"/lesson.mp4";
  Click("CMD_RECORD_START");
  EXPECT_FALSE(View().IsRecording());
  EXPECT_EQ(Body("record"), L"");
  EXPECT_EQ(TakeQuestions(), std::vector<std::wstring>{Text(L"MSG_RECORD_FAILED")});
}

TEST_F(MeetRecording, ClosingTheWindowStopsTheRecording) {
  chosen_ = root_ + L"/lesson.mp4";
  Click("CMD_RECORD_START");
  ASSERT_TRUE(View().IsRecording());
  CloseWindow();
  const std::string calls = Calls();
  EXPECT_NE(calls.find("Vidora_StopRecord 1\nVidora_Delete 1\n"), std::string::npos) << calls;
}

// The real recording library, from this build's program folder, records the test's screen for
// two seconds of the manual clock.
class MeetRecordingFile : public Fixture {
 protected:
  void SetUp() override {
    std::string why;
    if (!ShowScreenPattern(&why, &screen_)) GTEST_SKIP() << why;
    Platform::SetModuleFolder(Platform::Utf8ToWide(TestEnv::BinDir() + "/"));
    Platform::SetWaveInSources({Platform::MakeGeneratedWaveInSource(Platform::GeneratedSignal::Tone)});
    Fixture::SetUp();
  }
  void TearDown() override {
    Fixture::TearDown();
    Platform::SetWaveInSources({});
    Platform::SetModuleFolder(L"");
  }
  // The recorder's frame thread sleeps on the clock and makes at most one frame per wake: the
  // clock moves in small steps at about real speed, so no frame is skipped.
  void RunFor(uint64_t ms) {
    for (uint64_t done = 0; done < ms; done += 10) {
      clock_->Advance(10);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      CoreTest::Pump();
    }
  }

  ScreenSize screen_;
};

TEST_F(MeetRecordingFile, TwoSecondsOfTheClassBecomeAnMp4ThatFfprobeReads) {
  ASSERT_TRUE(Open(1, MeetRoles::kMaster));
  UseManualClock();
  const std::string path = TestEnv::Root() + "/class.mp4";
  Platform::ScopedFileDialogHook dialog([&](const Platform::FileDialogRequest&, std::wstring& chosen) {
    chosen = Platform::Utf8ToWide(path);
    return true;
  });
  Command("CMD_RECORD_START", HTMLCMD_BUTTON_CLICK);
  ASSERT_EQ(Body("record"), L"start");
  RunFor(2000);
  answer_ = IDOK;
  WhileClockMoves([&] { Command("CMD_RECORD_STOP", HTMLCMD_BUTTON_CLICK); });
  ASSERT_FALSE(View().IsRecording());

  const std::string streams = TestEnv::Output({"ffprobe", "-v", "error", "-show_entries",
                                               "stream=codec_name,width,height", "-of", "compact=p=0:nk=0", path});
  EXPECT_NE(streams.find("codec_name=h264|width=" + std::to_string(screen_.width) +
                         "|height=" + std::to_string(screen_.height)),
            std::string::npos)
      << streams;
  EXPECT_NE(streams.find("codec_name=aac"), std::string::npos) << streams;
  const std::string duration = TestEnv::Output(
      {"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries", "stream=duration", "-of", "csv=p=0", path});
  EXPECT_NEAR(std::stod(duration), 2.0, 0.5) << duration;
}

}  // namespace
