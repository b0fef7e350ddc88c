#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "Platform/kernel/Clock.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Folders.h"
#include "Platform/kernel/Modules.h"
#include "Platform/media/WaveInSources.h"
#include "Tessel/libvidora/ScreenPattern.h"
#include "Tessel/meeting/VidoraImpl.h"
#include "Tessel/meeting/VidoraDoubleLibrary.h"
#include "support/TestSupport.h"

namespace {

// The meeting window's arguments for a 640 x 480 screen.
void StartScreen(MEET::CVidoraImpl& recorder, const wchar_t* path, int width = 640, int height = 480) {
  recorder.StartRecord(path, 32000, 2, 0, 0, width, height, 0, 0, width, height, 2048, 15);
}

const char kStarted[] =
    "Vidora_Enviroment_Init\n"
    "Vidora_Create 32000 2 0 0 640 480 0 0 640 480 2048 15\n"
    "Vidora_Startup 1\n"
    "Vidora_StartRecord 1 /tmp/a.mp4 1\n";
const char kStopped[] =
    "Vidora_Shutdown 1\n"
    "Vidora_StopRecord 1\n"
    "Vidora_Delete 1\n"
    "Vidora_Enviroment_Free\n";

TEST(DesktopRecording, ASecondStartLeavesTheFirstRecordingAndDestructionStopsItInOrder) {
  VidoraDoubleLibrary library;
  ASSERT_TRUE(library.Loaded());
  {
    MEET::CVidoraImpl recorder(library.Path());
    recorder.StopRecord();
    EXPECT_EQ(library.Calls(), "") << "stopping while idle calls nothing";
    StartScreen(recorder, L"/tmp/a.mp4");
    StartScreen(recorder, L"/tmp/b.mp4");
    EXPECT_EQ(library.Calls(), kStarted);
    EXPECT_TRUE(recorder.IsRecording());
  }
  EXPECT_EQ(library.Calls(), std::string(kStarted) + kStopped) << "the file is closed before the handle goes";
}

TEST(DesktopRecording, AFailedCreationEndsIdle) {
  VidoraDoubleLibrary library;
  ASSERT_TRUE(library.Loaded());
  library.Reset(true);
  MEET::CVidoraImpl recorder(library.Path());
  StartScreen(recorder, L"/tmp/a.mp4");
  EXPECT_FALSE(recorder.IsRecording());
  EXPECT_EQ(library.Calls(),
            "Vidora_Enviroment_Init\nVidora_Create 32000 2 0 0 640 480 0 0 640 480 2048 15\nVidora_Enviroment_Free\n");
  recorder.StopRecord();
  EXPECT_EQ(library.Calls().find("Vidora_Shutdown"), std::string::npos);
}

TEST(DesktopRecording, ALibraryThatCannotBeBoundRecordsNothing) {
  MEET::CVidoraImpl recorder(L"no-such-recorder.dll");
  StartScreen(recorder, L"/tmp/a.mp4");
  EXPECT_FALSE(recorder.IsRecording());
}

// The real library, loaded from this build's program folder, records the test's screen.
TEST(DesktopRecording, TheRecordingLibraryWritesAnMp4OfTheScreen) {
  std::string why;
  ScreenSize screen;
  if (!ShowScreenPattern(&why, &screen)) GTEST_SKIP() << why;
  Platform::SetModuleFolder(Platform::Utf8ToWide(TestEnv::BinDir() + "/"));
  Platform::SetWaveInSources({Platform::MakeGeneratedWaveInSource(Platform::GeneratedSignal::Tone)});
  Platform::ManualClock clock;
  Platform::ScopedClock installed(clock);
  const std::string path = TestEnv::Root() + "/meeting.mp4";
  {
    MEET::CVidoraImpl recorder;
    StartScreen(recorder, Platform::Utf8ToWide(path).c_str(), screen.width, screen.height);
    ASSERT_TRUE(recorder.IsRecording());
    for (int step = 0; step < 100; ++step) {
      clock.Advance(10);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The frame thread's sleep ends on the clock while the recorder stops it.
    std::atomic<bool> stopping{true};
    std::thread pump([&] {
      while (stopping) {
        clock.Advance(10);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    });
    recorder.StopRecord();
    stopping = false;
    pump.join();
  }
  Platform::SetWaveInSources({});
  Platform::SetModuleFolder(L"");
  const std::string probe = TestEnv::Output(
      {"ffprobe", "-v", "error", "-show_entries", "stream=codec_name,width,height", "-of", "compact=p=0:nk=0", path});
  EXPECT_NE(std::string::npos, probe.find("codec_name=h264|width=" + std::to_string(screen.width) +
                                          "|height=" + std::to_string(screen.height)))
      << probe;
  EXPECT_NE(std::string::npos, probe.find("codec_name=aac")) << probe;
}

}  // namespace
