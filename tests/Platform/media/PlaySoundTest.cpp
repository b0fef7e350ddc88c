#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <string>
#include <vector>

#include "Platform/kernel/Kernel.h"
#include "Platform/media/PlaySound.h"
#include "support/TestSupport.h"

namespace {

class Recorder : public Platform::WaveOutDevice {
 public:
  bool Play(const WAVEFORMATEX& format, const std::vector<BYTE>& samples, const std::atomic<bool>&) override {
    std::lock_guard<std::mutex> hold(lock);
    formats.push_back(format);
    sizes.push_back(samples.size());
    return true;
  }
  std::mutex lock;
  std::vector<WAVEFORMATEX> formats;
  std::vector<size_t> sizes;
};

void Le(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

// A PCM WAVE file of `frames` 16-bit frames, with an extra chunk before the data.
std::string Wave(uint16_t channels, uint32_t rate, uint32_t frames, uint16_t tag = 1) {
  std::string fmt;
  Le(fmt, tag, 2);
  Le(fmt, channels, 2);
  Le(fmt, rate, 4);
  Le(fmt, rate * channels * 2, 4);
  Le(fmt, channels * 2, 2);
  Le(fmt, 16, 2);
  std::string body = "WAVEfmt ";
  Le(body, static_cast<uint32_t>(fmt.size()), 4);
  body += fmt + "LIST";
  Le(body, 3, 4);
  body += std::string("abc") + '\0';  // odd chunk, padded
  body += "data";
  Le(body, frames * channels * 2, 4);
  body += std::string(frames * channels * 2, '\x01');
  std::string file = "RIFF";
  Le(file, static_cast<uint32_t>(body.size()), 4);
  return file + body;
}

class PlaySoundFiles : public ::testing::Test {
 protected:
  void SetUp() override { Platform::SetWaveOutDevice(recorder_); }
  void TearDown() override { Platform::SetWaveOutDevice(nullptr); }
  std::wstring Write(const std::string& name, const std::string& bytes) {
    const std::string path = TestEnv::Root() + "/" + name;
    TestEnv::WriteFile(path, bytes);
    return Platform::Utf8ToWide(path);
  }
  std::shared_ptr<Recorder> recorder_ = std::make_shared<Recorder>();
};

TEST_F(PlaySoundFiles, APcmWaveFilePlaysInItsFormatAndAnythingElseIsRefused) {
  const std::wstring good = Write("good.wav", Wave(2, 22050, 100));
  EXPECT_TRUE(PlaySoundW(good.c_str(), nullptr, SND_FILENAME | SND_SYNC));
  ASSERT_EQ(recorder_->sizes.size(), 1u);
  EXPECT_EQ(recorder_->sizes[0], 400u);
  EXPECT_EQ(recorder_->formats[0].nChannels, 2);
  EXPECT_EQ(recorder_->formats[0].nSamplesPerSec, 22050u);
  std::string truncated = Wave(1, 8000, 100);
  truncated.resize(truncated.size() - 10);
  for (const std::wstring& bad : {Write("text.wav", "not a sound"), Write("float.wav", Wave(1, 8000, 10, 3)),
                                  Write("short.wav", truncated), Platform::Utf8ToWide(TestEnv::Root() + "/none.wav")}) {
    EXPECT_FALSE(PlaySoundW(bad.c_str(), nullptr, SND_FILENAME | SND_SYNC));
  }
  EXPECT_FALSE(PlaySoundW(good.c_str(), nullptr, SND_SYNC));  // only files are sounds here
  EXPECT_EQ(recorder_->sizes.size(), 1u);
}

TEST_F(PlaySoundFiles, AnAsynchronousSoundReturnsAtOnceAndReachesTheDevice) {
  const std::wstring good = Write("good.wav", Wave(1, 8000, 50));
  EXPECT_TRUE(PlaySoundW(good.c_str(), nullptr, SND_FILENAME | SND_ASYNC));
  ASSERT_TRUE(TestEnv::WaitFor([&] {
    std::lock_guard<std::mutex> hold(recorder_->lock);
    return recorder_->sizes.size() == 1;
  }));
  EXPECT_TRUE(PlaySoundW(nullptr, nullptr, 0));  // ends what plays
}

TEST(PlaySoundNullDevice, TakesTheSamplesAtTheirPaceOnThePlatformClock) {
  Platform::ManualClock clock;
  Platform::ScopedClock scoped(clock);
  std::shared_ptr<Platform::WaveOutDevice> device = Platform::MakeNullWaveOutDevice();
  WAVEFORMATEX format{1, 1, 8000, 16000, 2, 16, 0};
  std::atomic<bool> stop{false};
  std::atomic<bool> done{false};
  const uint64_t start = clock.NowMs();
  std::thread player([&] {
    device->Play(format, std::vector<BYTE>(16000), stop);  // one second
    done = true;
  });
  ASSERT_TRUE(TestEnv::WaitFor([&] { return clock.TimedWaiters() > 0; }));
  EXPECT_FALSE(done.load());
  // The clock moves on while the device still waits, until it is done.
  EXPECT_TRUE(TestEnv::WaitFor([&] {
    if (done.load()) return true;
    clock.Advance(20);
    return false;
  }));
  EXPECT_GE(clock.NowMs() - start, 1000u);
  player.join();
  EXPECT_TRUE(done.load());
}

}  // namespace
