#include "Tessel/meeting/AudioReceiver.h"

#include <gtest/gtest.h>

#include <regex>

#include "Platform/kernel/Clock.h"
#include "RecordingAudioEngine.h"

namespace {

typedef std::vector<std::string> Calls;

class AudioReceiver : public ::testing::Test {
 protected:
  void SetUp() override { RecordingEngine::Clear(); }

  Platform::ManualClock clock_;
  Platform::ScopedClock installed_{clock_};
  CAudioReceiver receiver_{7};
};

TEST_F(AudioReceiver, TheFirstEnableMakesTheChannelAndLaterOnesOnlyPlayOrPause) {
  receiver_.EnableAudio(true);
  EXPECT_EQ(RecordingEngine::Calls(), (Calls{"Play(7)", "SetVolume(3,200)", "Play(7)"}));
  RecordingEngine::Clear();
  receiver_.EnableAudio(false);
  receiver_.EnableAudio(true);
  receiver_.Stop();
  EXPECT_EQ(RecordingEngine::Calls(), (Calls{"Pause(3)", "Play(7)", "Stop(3)"}));
}

TEST_F(AudioReceiver, OnlyUsableFramesOfAnEnabledReceiverWithAChannelArePlayed) {
  receiver_.OnAudioDataRecved("abc", 3);  // not enabled yet
  RecordingEngine::SetPlayResult(-1);
  receiver_.EnableAudio(true);
  receiver_.OnAudioDataRecved("abc", 3);  // no channel
  RecordingEngine::SetPlayResult(0);
  receiver_.EnableAudio(true);  // tries again
  RecordingEngine::Clear();
  receiver_.OnAudioDataRecved(nullptr, 3);
  receiver_.OnAudioDataRecved("abc", 0);
  receiver_.OnAudioDataRecved("abc", 3);
  receiver_.EnableAudio(false);
  receiver_.OnAudioDataRecved("abc", 3);
  EXPECT_EQ(RecordingEngine::Calls(), (Calls{"OnAudioIn(0,3)", "Pause(0)"}));
}

TEST_F(AudioReceiver, CheckAliveFailsOnceAfterMoreThanThreeSilentSeconds) {
  EXPECT_EQ(receiver_.CheckAlive(), 1) << "a disabled receiver is never dead";
  clock_.Advance(10000);
  EXPECT_EQ(receiver_.CheckAlive(), 1);
  receiver_.EnableAudio(true);
  EXPECT_EQ(receiver_.CheckAlive(), 1);
  clock_.Advance(3000);
  EXPECT_EQ(receiver_.CheckAlive(), 1);
  clock_.Advance(1);
  EXPECT_EQ(receiver_.CheckAlive(), 0);
  EXPECT_EQ(receiver_.CheckAlive(), 1);
  clock_.Advance(3000);
  EXPECT_EQ(receiver_.CheckAlive(), 1);
  receiver_.OnAudioDataRecved("abc", 3);  // a packet starts the three seconds again
  clock_.Advance(3000);
  EXPECT_EQ(receiver_.CheckAlive(), 1);
  clock_.Advance(1);
  EXPECT_EQ(receiver_.CheckAlive(), 0);
}

TEST_F(AudioReceiver, EveryFiveHundredthPacketIsTraced) {
  receiver_.EnableAudio(true);
  testing::internal::CaptureStderr();
  for (int i = 0; i < 1200; ++i) receiver_.OnAudioDataRecved("abcd", 4);
  const std::string traced = testing::internal::GetCapturedStderr();
  const std::regex line(" CAudioRceiver::OnAudioDataRecved\\(\\) - Recv Audio Packet - nIndex:3  LEN: 4 SEQ: (\\d+)\r\n");
  std::vector<std::string> seqs;
  for (std::sregex_iterator it(traced.begin(), traced.end(), line), end; it != end; ++it) seqs.push_back((*it)[1]);
  EXPECT_EQ(seqs, (std::vector<std::string>{"500", "1000"}));
}

}  // namespace
