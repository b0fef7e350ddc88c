#include <gtest/gtest.h>

#include "FrameLog.h"
#include "Platform/kernel/Clock.h"
#include "ScreenPattern.h"
#include "Tessel/libvidora/VideoThread.h"
#include "support/TestSupport.h"

namespace {

VideoThread Desktop(int width, int height, int outputWidth, int outputHeight, int frameRate = 15) {
  return VideoThread(nullptr, false, true, 0, 0, width, height, outputWidth, outputHeight, 2048, frameRate);
}

TEST(DesktopCapture, IntervalIsWholeMillisecondsOfTheFrameRate) {
  struct Case {
    int rate;
    int interval;
  };
  for (const Case c : {Case{15, 66}, Case{1, 1000}, Case{1000, 1}, Case{1001, 0}, Case{0, 1000}}) {
    EXPECT_EQ(c.interval, Desktop(64, 48, 64, 48, c.rate).Interval()) << c.rate;
  }
}

TEST(DesktopCapture, OutputSizeFromTheRegionAndAnOddHeightRaised) {
  struct Case {
    int width, height, outputWidth, outputHeight;
    int wantWidth, wantHeight;
  };
  for (const Case c : {Case{1366, 768, 1365, 767, 1365, 768}, Case{800, 600, 0, 0, 800, 600},
                       Case{641, 479, 0, 0, 641, 480}, Case{800, 600, 320, 0, 320, 600}}) {
    VideoThread thread = Desktop(c.width, c.height, c.outputWidth, c.outputHeight);
    EXPECT_EQ(c.wantWidth, thread.OutputWidth()) << c.width << "x" << c.height;
    EXPECT_EQ(c.wantHeight, thread.OutputHeight()) << c.width << "x" << c.height;
  }
}

// Runs the thread for `frames` frames on the manual clock, one interval at a time.
std::vector<LoggedFrame> RunFrames(Platform::ManualClock& clock, VideoThread& thread, size_t frames) {
  FrameLog log;
  thread.SetListener(&log);
  thread.Start();
  for (size_t n = 1; n <= frames; ++n) {
    EXPECT_TRUE(TestEnv::WaitFor([&] { return log.Frames() >= n && clock.TimedWaiters() > 0; }));
    if (n < frames) clock.Advance(static_cast<uint64_t>(thread.Interval()));
  }
  thread.Stop();
  clock.Advance(static_cast<uint64_t>(thread.Interval()));
  thread.Join();
  std::vector<LoggedFrame> logged = log.Logged();
  logged.resize(frames);
  return logged;
}

std::vector<size_t> KeyFrames(const std::vector<LoggedFrame>& frames) {
  std::vector<size_t> keys;
  for (size_t i = 0; i < frames.size(); ++i) {
    if (frames[i].key) keys.push_back(i);
  }
  return keys;
}

TEST(DesktopCapture, KeyFramesFirstAndThenEveryFiveSecondsOfTheClock) {
  Platform::ManualClock clock;
  Platform::ScopedClock installed(clock);
  VideoThread thread = Desktop(64, 48, 64, 48);
  const std::vector<LoggedFrame> frames = RunFrames(clock, thread, 80);
  // 76 x 66 ms = 5016 ms is the first frame 5000 ms past the first.
  EXPECT_EQ((std::vector<size_t>{0, 76}), KeyFrames(frames));
  EXPECT_EQ(66u, frames[1].tick - frames[0].tick) << "paced by the deadline on the platform clock";
  EXPECT_EQ(64u * 48 * 4, frames[0].data.size());
}

TEST(DesktopCapture, TheFrameAfterTheTickCountWrapsIsAKeyFrame) {
  Platform::ManualClock clock((uint64_t{1} << 32) - 300);
  Platform::ScopedClock installed(clock);
  VideoThread thread = Desktop(64, 48, 64, 48);
  const std::vector<LoggedFrame> frames = RunFrames(clock, thread, 8);
  // Ticks 2^32 - 300 + 66 i: the sixth frame comes after the wrap.
  EXPECT_EQ((std::vector<size_t>{0, 5}), KeyFrames(frames));
}

// The frame buffer is sized from the source; a frame of a larger output must still fit in it.
TEST(DesktopCapture, AnOutputLargerThanItsRegionGetsWholeFrames) {
  Platform::ManualClock clock;
  Platform::ScopedClock installed(clock);
  VideoThread thread = Desktop(32, 24, 640, 480);
  for (const LoggedFrame& frame : RunFrames(clock, thread, 2)) EXPECT_EQ(640u * 480 * 4, frame.data.size());
}

TEST(DesktopCapture, EachFrameOfAThirtyTwoBitScreenIsTheRegionBottomUp) {
  std::string why;
  ScreenSize screen;
  if (!ShowScreenPattern(&why, &screen)) GTEST_SKIP() << why;
  Platform::ManualClock clock;
  Platform::ScopedClock installed(clock);
  VideoThread thread(nullptr, false, true, 100, 50, 320, 240, 320, 240, 2048, 15);
  ASSERT_EQ(4, thread.BytesPerPixel());
  const std::vector<uint8_t> region = ScreenRegionBottomUp(100, 50, 320, 240);
  for (const LoggedFrame& frame : RunFrames(clock, thread, 3)) EXPECT_TRUE(frame.data == region);
}

}  // namespace
