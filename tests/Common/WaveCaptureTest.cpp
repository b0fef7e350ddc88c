#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "Common/WaveCapture.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/media/TestWaveInSource.h"
#include "support/TestSupport.h"

namespace {

class Capture : public Common::CWaveCaptureImpl {
 public:
  using CWaveCaptureImpl::CWaveCaptureImpl;
  bool HasThread() const { return m_thread != nullptr; }
};

struct Delivered {
  std::mutex lock;
  std::vector<std::pair<const BYTE*, int>> buffers;
  void Add(const BYTE* data, int length) {
    std::lock_guard<std::mutex> guard(lock);
    buffers.emplace_back(data, length);
  }
  size_t Count() {
    std::lock_guard<std::mutex> guard(lock);
    return buffers.size();
  }
};

class WaveCaptureImpl : public ::testing::Test {
 protected:
  void SetUp() override { Platform::SetWaveInSources({Platform::MakeGeneratedWaveInSource(Platform::GeneratedSignal::Tone)}); }
  void TearDown() override { Platform::SetWaveInSources({}); }

  // One second of sound once the device waits for the clock, and the buffer it fills.
  void NextSecond(Delivered& delivered) {
    const size_t before = delivered.Count();
    ASSERT_TRUE(TestEnv::WaitFor([&] { return clock.TimedWaiters() >= 1; }));
    clock.Advance(1000);
    ASSERT_TRUE(TestEnv::WaitFor([&] { return delivered.Count() == before + 1; }));
  }

  // Stop waits on the clock; it runs on while the stop waits, so the buffer that completes next
  // may still arrive.
  void StopWhileTimeRuns(Capture& capture) {
    std::atomic<bool> stopped{false};
    std::thread stopper([&] {
      capture.Stop();
      stopped = true;
    });
    ASSERT_TRUE(TestEnv::WaitFor([&] {
      if (clock.TimedWaiters() > 0) clock.Advance(10);
      return stopped.load();
    }));
    stopper.join();
  }

  Platform::ManualClock clock;
  Platform::ScopedClock scoped{clock};
  const WAVEFORMATEX format = PcmFormat(11025, 1, 16);  // the audio-wave page's format
};

TEST_F(WaveCaptureImpl, DeliversOneSecondBuffersInRingOrderAndAtMostOneAfterStop) {
  Delivered delivered;
  Capture capture(0, [&](const BYTE* data, int length) { delivered.Add(data, length); });
  capture.Start(format);
  ASSERT_TRUE(capture.HasThread());
  for (int second = 0; second < 8; ++second) NextSecond(delivered);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(delivered.buffers[i].second, 22050) << i;
    for (int j = 0; j < i; ++j) {
      EXPECT_EQ(delivered.buffers[i].first == delivered.buffers[j].first, (i - j) % 6 == 0) << i << " " << j;
    }
  }

  StopWhileTimeRuns(capture);
  EXPECT_FALSE(capture.HasThread());
  const size_t afterStop = delivered.Count();
  EXPECT_LE(afterStop, 9u);
  clock.Advance(5000);
  EXPECT_EQ(delivered.Count(), afterStop);  // the device is closed

  capture.Start(format);  // a stopped capture opens its device again
  NextSecond(delivered);
  EXPECT_EQ(delivered.buffers.back().second, 22050);
  StopWhileTimeRuns(capture);
}

TEST_F(WaveCaptureImpl, AFormatTheDeviceRefusesLeavesNoThread) {
  RefusingWaveInSource::Installed refusing([](const WAVEFORMATEX& f) { return f.nSamplesPerSec == 11025; });
  Delivered delivered;
  Capture capture(0, [&](const BYTE* data, int length) { delivered.Add(data, length); });
  capture.Start(format);
  EXPECT_FALSE(capture.HasThread());
  capture.Stop();

  Capture missing(5, nullptr);  // no such device
  missing.Start(PcmFormat(8000, 1, 16));
  EXPECT_FALSE(missing.HasThread());

  capture.Start(PcmFormat(8000, 1, 16));
  ASSERT_TRUE(capture.HasThread());
  ASSERT_TRUE(TestEnv::WaitFor([&] { return clock.TimedWaiters() >= 1; }));
  clock.Advance(1000);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return delivered.Count() == 1; }));
  EXPECT_EQ(delivered.buffers[0].second, 16000);
  StopWhileTimeRuns(capture);
}

}  // namespace
