#include "Platform/media/AudioEngine.h"

#include <gtest/gtest.h>
#include <opus.h>

#include <atomic>
#include <cmath>
#include <mutex>
#include <vector>

#include "Platform/media/WaveInSources.h"
#include "Platform/media/ToneSpectrum.h"
#include "Platform/media/WaveOutStream.h"
#include "support/TestSupport.h"

namespace {

// Keeps every block the engine plays.
class RecordingSink : public Platform::WaveOutSink {
 public:
  void Write(const WAVEFORMATEX& format, const int16_t* samples, size_t frames) override {
    std::lock_guard<std::mutex> guard(lock_);
    rate_ = static_cast<int>(format.nSamplesPerSec);
    samples_.insert(samples_.end(), samples, samples + frames * format.nChannels);
  }
  std::vector<int16_t> Samples() {
    std::lock_guard<std::mutex> guard(lock_);
    return samples_;
  }
  size_t Size() { return Samples().size(); }
  int Rate() {
    std::lock_guard<std::mutex> guard(lock_);
    return rate_;
  }

 private:
  std::mutex lock_;
  int rate_ = 0;
  std::vector<int16_t> samples_;
};

using MediaTest::Magnitude;

// The strongest frequency between 100 Hz and 3 kHz, in 5 Hz steps.
double Dominant(const std::vector<int16_t>& samples, size_t from, size_t count, int rate) {
  return MediaTest::Strongest(samples, from, count, rate, 100, 3000, 5).hz;
}

// A second speaker: frames of a 1 kHz tone, encoded as another client would.
class OtherVoice {
 public:
  explicit OtherVoice(int rate) : rate_(rate) {
    int error = OPUS_OK;
    encoder_ = opus_encoder_create(rate, 1, OPUS_APPLICATION_VOIP, &error);
  }
  ~OtherVoice() { opus_encoder_destroy(encoder_); }
  std::vector<unsigned char> Next() {
    std::vector<int16_t> pcm(static_cast<size_t>(rate_ / 50));
    for (int16_t& s : pcm) s = static_cast<int16_t>(3000 * std::sin(2 * M_PI * 1000.0 * static_cast<double>(at_++) / rate_));
    std::vector<unsigned char> packet(1276);
    packet.resize(static_cast<size_t>(opus_encode(encoder_, pcm.data(), static_cast<int>(pcm.size()), packet.data(), 1276)));
    return packet;
  }

 private:
  int rate_;
  long at_ = 0;
  OpusEncoder* encoder_;
};

// What the capture callback, a plain function, works with.
std::atomic<int> g_frames{0};
std::atomic<int> g_channel{-1};
std::atomic<int> g_otherChannel{-1};
std::mutex g_otherLock;
OtherVoice* g_other = nullptr;

void FeedBack(const unsigned char* data, unsigned len) {
  ++g_frames;
  AudioEngine_OnAudioIn(g_channel.load(), reinterpret_cast<const char*>(data), static_cast<int>(len));
  std::lock_guard<std::mutex> guard(g_otherLock);
  if (!g_other) return;
  const std::vector<unsigned char> frame = g_other->Next();
  AudioEngine_OnAudioIn(g_otherChannel.load(), reinterpret_cast<const char*>(frame.data()), static_cast<int>(frame.size()));
}

class AudioEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    Platform::SetWaveInSources({Platform::MakeGeneratedWaveInSource(Platform::GeneratedSignal::Tone)});
    Platform::SetWaveOutSink(sink_);
    g_frames = 0;
  }
  void TearDown() override {
    AudioEngine_ReleaseAudio();
    {
      std::lock_guard<std::mutex> guard(g_otherLock);
      g_other = nullptr;
    }
    Platform::SetWaveOutSink(nullptr);
    Platform::SetWaveInSources({});
  }

  // The engine in `mode` with its own microphone played back on the channel of source 7.
  void StartLoopback(int mode) {
    ASSERT_NE(AudioEngine_InitAudio(mode, L"", L""), 0);
    AudioEngine_SelectMicphone();
    g_channel = AudioEngine_Play(7);
    ASSERT_GE(g_channel.load(), 0);
    AudioEngine_SetCallback(FeedBack);
    AudioEngine_EnableAudio(1);
  }

  // Lets the speaker play on for that long (a loaded machine may hand over the first frames in a
  // burst; what plays after them is the steady sound).
  void PlayFor(int rate, int ms) {
    const size_t until = sink_->Size() + static_cast<size_t>(rate / 1000 * ms);
    ASSERT_TRUE(TestEnv::WaitFor([&] { return sink_->Size() >= until; }));
  }

  void CaptureFrames(int count) {
    const int until = g_frames.load() + count;
    ASSERT_TRUE(TestEnv::WaitFor([&] { return g_frames.load() >= until; }));
  }

  std::shared_ptr<RecordingSink> sink_ = std::make_shared<RecordingSink>();
  // Outlives the engine's capture thread, which feeds it in.
  std::unique_ptr<OtherVoice> other_ = std::make_unique<OtherVoice>(kAudioEngineNarrowRate);
};

TEST_F(AudioEngine, TheCapturedToneComesOutOfTheSpeakerInEitherMode) {
  for (const int mode : {kAudioEngineModeNarrow, kAudioEngineModeWide}) {
    SCOPED_TRACE(mode);
    StartLoopback(mode);
    CaptureFrames(10);
    const int rate = mode == kAudioEngineModeNarrow ? kAudioEngineNarrowRate : kAudioEngineWideRate;
    PlayFor(rate, 300);
    const std::vector<int16_t> played = sink_->Samples();
    AudioEngine_ReleaseAudio();
    EXPECT_EQ(sink_->Rate(), rate);
    const size_t window = static_cast<size_t>(rate / 5);
    ASSERT_GT(played.size(), window);
    const size_t from = played.size() - window;
    EXPECT_NEAR(Dominant(played, from, window, rate), 440, 5);
    // Level: the tone is captured at a tenth of full scale and nothing on the way changes it.
    EXPECT_NEAR(Magnitude(played, from, window, rate, 440), 3277 / 2.0, 3277 / 2.0 * 0.25);
    sink_ = std::make_shared<RecordingSink>();
    Platform::SetWaveOutSink(sink_);
  }
}

TEST_F(AudioEngine, TwoSourcesOnTwoChannelsMixAndAPausedOneFallsSilent) {
  StartLoopback(kAudioEngineModeNarrow);
  g_otherChannel = AudioEngine_Play(8);
  EXPECT_EQ(AudioEngine_Play(8), g_otherChannel.load()) << "a source keeps its channel";
  EXPECT_NE(g_otherChannel.load(), g_channel.load());
  EXPECT_NE(g_otherChannel.load(), kAudioEngineSpeaker) << "channel 1 is the speaker's number";
  {
    std::lock_guard<std::mutex> guard(g_otherLock);
    g_other = other_.get();
  }
  CaptureFrames(10);
  const int rate = kAudioEngineNarrowRate;
  PlayFor(rate, 300);
  const size_t window = static_cast<size_t>(rate / 5);
  std::vector<int16_t> played = sink_->Samples();
  size_t from = played.size() - window;
  const double tone = Magnitude(played, from, window, rate, 440);
  const double voice = Magnitude(played, from, window, rate, 1000);
  EXPECT_GT(tone, 1000);
  EXPECT_GT(voice, 1000);
  EXPECT_LT(Magnitude(played, from, window, rate, 700), tone / 10);

  AudioEngine_Pause(g_otherChannel.load());
  const size_t paused = sink_->Size();
  PlayFor(rate, 300);
  played = sink_->Samples();
  from = paused + static_cast<size_t>(rate / 25);  // what the mixer had taken already has played
  ASSERT_GT(played.size(), from + window);
  EXPECT_GT(Magnitude(played, from, window, rate, 440), tone / 2);
  EXPECT_LT(Magnitude(played, from, window, rate, 1000), voice / 50);
}

TEST_F(AudioEngine, OnlyARunningEngineInAKnownModeTakesCalls) {
  EXPECT_EQ(AudioEngine_InitAudio(202, L"", L""), 0);
  EXPECT_LT(AudioEngine_Play(7), 0);
  EXPECT_EQ(AudioEngine_SetVolume(kAudioEngineSpeaker, 50), -1);
  AudioEngine_OnAudioIn(0, "x", 1);  // nothing to play on, and nothing breaks
  ASSERT_NE(AudioEngine_InitAudio(kAudioEngineModeNarrow, L"no such microphone", L"no such speaker"), 0);
  EXPECT_EQ(AudioEngine_Play(7), 0);
  EXPECT_EQ(AudioEngine_SetVolume(0, 200), 0);
  EXPECT_EQ(AudioEngine_SetVolume(5, 200), -1) << "no such channel";
  AudioEngine_OnAudioIn(0, "not opus", 8);  // undecodable bytes are dropped
  EXPECT_EQ(AudioEngine_Stop(0), 0);
  EXPECT_EQ(AudioEngine_Play(7), 0) << "a stopped source plays again on its channel";
}

}  // namespace
