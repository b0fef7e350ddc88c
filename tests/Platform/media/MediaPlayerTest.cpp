// The media player control on clips made by ffmpeg, served by the loopback HTTP server or read
// from a file: its play states, the picture and the sound at the manual clock's time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/kernel/Clock.h"
#include "Platform/media/MediaPlayer.h"
#include "Platform/media/WaveOutStream.h"
#include "Platform/user/User.h"
#include "ToneSpectrum.h"
#include "servers/http/HttpTestServer.h"
#include "support/MediaClips.h"
#include "support/TestSupport.h"

namespace {

using Platform::MediaPlayer;

struct States : Platform::MediaPlayerEvents {
  void PlayStateChange(int state) override { seen.push_back(state); }
  std::vector<int> seen;
};

LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

class MediaPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clip_ = TestEnv::MediaClip();
    ASSERT_FALSE(clip_.empty()) << "ffmpeg made no clip";
    const size_t slash = clip_.rfind('/');
    server_.ServeFolder(clip_.substr(0, slash));
    url_ = server_.Url(clip_.substr(slash));
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &PlainProc;
    windowClass.lpszClassName = L"MediaPlayerTest.Parent";
    RegisterClassW(&windowClass);
    parent_ = CreateWindowExW(0, windowClass.lpszClassName, L"", WS_OVERLAPPEDWINDOW, 0, 0, 320, 240, nullptr,
                              nullptr, nullptr, nullptr);
    player_ = MediaPlayer::Create(parent_);
    ASSERT_TRUE(player_);
    player_->Advise(&states_);
  }
  void TearDown() override {
    player_.reset();
    if (parent_) DestroyWindow(parent_);
    Platform::SetWaveOutSink(nullptr);
  }
  static void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
  // Moves the clock in steps of the player's timer, letting it decode after each.
  void Run(uint64_t ms) {
    for (uint64_t done = 0; done < ms; done += 40) {
      clock_.Advance(40);
      Pump();
    }
  }
  // The grey of the picture's middle pixel; -1 without a picture.
  int Grey() const {
    const Platform::MediaPicture& picture = player_->Picture();
    if (picture.time < 0) return -1;
    const size_t middle = (static_cast<size_t>(picture.height / 2) * picture.width + picture.width / 2) * 3;
    return picture.pixels[middle + 1];
  }

  Platform::ManualClock clock_;
  Platform::ScopedClock installed_{clock_};
  TestHttp::Server server_;
  std::string clip_, url_;
  HWND parent_ = nullptr;
  std::unique_ptr<MediaPlayer> player_;
  States states_;
};

TEST_F(MediaPlayerTest, OpensTheServedClipWithoutStartingAndTellsItsStatesOnItsWindowsThread) {
  player_->Load(url_);
  EXPECT_TRUE(states_.seen.empty()) << "states reach the events from the window's messages";
  Pump();
  EXPECT_EQ(states_.seen, (std::vector<int>{MediaPlayer::kTransitioning, MediaPlayer::kReady}));
  EXPECT_NEAR(player_->GetDuration(), 10.0, 0.05);
  Run(2000);
  EXPECT_EQ(player_->GetPlayState(), MediaPlayer::kReady);
  EXPECT_EQ(player_->GetCurrentPosition(), 0.0);
  EXPECT_NEAR(Grey(), TestEnv::ClipGrey(0), 4) << "the first picture shows before playing";
}

TEST_F(MediaPlayerTest, PlaysOnTheClockAndShowsThePictureOfTheSecondItSoughtTo) {
  player_->Load(url_);
  player_->Play();
  Run(1200);
  EXPECT_NEAR(player_->GetCurrentPosition(), 1.2, 0.001);
  EXPECT_NEAR(Grey(), TestEnv::ClipGrey(1), 4);
  player_->SetCurrentPosition(3);
  Run(120);
  EXPECT_NEAR(player_->GetCurrentPosition(), 3.12, 0.001);
  EXPECT_NEAR(Grey(), TestEnv::ClipGrey(3), 4);

  // Paused, the clock moves on without the medium; a seek still shows its picture.
  player_->Pause();
  Run(2000);
  EXPECT_NEAR(player_->GetCurrentPosition(), 3.12, 0.001);
  player_->SetCurrentPosition(7.5);
  EXPECT_NEAR(Grey(), TestEnv::ClipGrey(7), 4);
  player_->SetCurrentPosition(-5);
  EXPECT_EQ(player_->GetCurrentPosition(), 0.0);
  player_->SetCurrentPosition(500);
  EXPECT_NEAR(player_->GetCurrentPosition(), 10.0, 0.05) << "kept within the medium";
  Pump();
  EXPECT_EQ(player_->GetPlayState(), MediaPlayer::kPaused);
}

TEST_F(MediaPlayerTest, ItsToneArrivesAtTheWaveOutAtThePlayingPace) {
  auto speaker = std::make_shared<MediaTest::PlayedChannel>();
  Platform::SetWaveOutSink(speaker);
  player_->Load(url_);
  player_->Play();
  Run(2000);
  int rate = 0;
  const std::vector<int16_t> played = speaker->Played(rate);
  ASSERT_EQ(rate, 44100);
  // Sound goes out as its time comes: two seconds, give or take one coded block.
  EXPECT_NEAR(static_cast<double>(played.size()), 2.0 * rate, 2048.0);
  ASSERT_GT(played.size(), static_cast<size_t>(rate));
  const MediaTest::Peak peak = MediaTest::Strongest(played, rate / 2, rate / 2, rate, 200, 2000, 20);
  EXPECT_EQ(peak.hz, 440);
  EXPECT_GT(peak.magnitude, 1000);
}

TEST_F(MediaPlayerTest, TheEndStopsAtTheStartAndStopRewinds) {
  player_->Load(clip_);
  player_->Play();
  Run(4000);
  player_->Stop();
  Pump();
  EXPECT_EQ(player_->GetPlayState(), MediaPlayer::kStopped);
  EXPECT_EQ(player_->GetCurrentPosition(), 0.0);
  EXPECT_NEAR(Grey(), TestEnv::ClipGrey(0), 4);

  states_.seen.clear();
  player_->Play();
  Run(10500);
  EXPECT_EQ(states_.seen, (std::vector<int>{MediaPlayer::kPlaying, MediaPlayer::kMediaEnded, MediaPlayer::kStopped}));
  EXPECT_EQ(player_->GetCurrentPosition(), 0.0);
}

TEST_F(MediaPlayerTest, OpensOnlyFilesAndWebAddressesThatHoldAMedium) {
  TestEnv::WriteFile(TestEnv::Root() + "/not-a-medium.mp4", "plain text, no medium");
  const std::string cases[] = {
      "",
      "file://" + clip_,
      "ftp://127.0.0.1/clip.mp4",
      "concat:" + clip_ + "|" + clip_,
      TestEnv::Root() + "/missing.mp4",
      TestEnv::Root() + "/not-a-medium.mp4",
      server_.Url("/status/404"),
  };
  for (const std::string& address : cases) {
    player_->Load(url_);
    player_->Load(address);
    Pump();
    EXPECT_EQ(player_->GetPlayState(), MediaPlayer::kUndefined) << address;
    EXPECT_EQ(player_->GetDuration(), 0.0) << address;
    player_->Play();
    Pump();
    EXPECT_NE(player_->GetPlayState(), MediaPlayer::kPlaying) << address;
  }
}

}  // namespace
