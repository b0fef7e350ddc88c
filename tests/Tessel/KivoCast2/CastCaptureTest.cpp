#include "Tessel/KivoCast2/CaptureImpl.h"

#include "CastFixture.h"
#include "Platform/media/CameraSources.h"
#include "Tessel/db/RecordedLog.h"

#include <atomic>
#include <chrono>
#include <thread>

using namespace CastTest;

namespace {

// The picture a coded frame (behind its prefix) decodes to.
std::vector<unsigned char> Decode(const std::string& frame) {
  CDecoder decoder;
  decoder.Open(CEncoder::kCodecH264, 1280, 720);
  std::vector<unsigned char> picture(8 + 1280 * 720 * 3);
  int length = static_cast<int>(picture.size());
  std::string coded = frame.substr(8);
  decoder.Decode(reinterpret_cast<unsigned char*>(&coded[0]), static_cast<int>(coded.size()), picture.data(), length);
  picture.resize(static_cast<size_t>(length > 0 ? length : 0));
  return picture;
}

TEST(CastCapture, AWindowOfAnySizeIsCastAs1280By720Pictures) {
  for (const SIZE& size : {SIZE{1920, 1080}, SIZE{300, 200}}) {
    SCOPED_TRACE(size.cx);
    HWND window = PatternWindow(size.cx, size.cy);
    RecordingSender sink;
    CCaptureImpl capture(&sink);
    ASSERT_EQ(capture.CaptureWindow(window), 1);
    ASSERT_TRUE(PumpUntil([&] { return sink.Count() >= 3; }));
    capture.Stop();
    const std::vector<std::string> frames = sink.Frames();
    for (const std::string& frame : frames) EXPECT_EQ(Hex(frame.substr(0, 8)), "18 00 ea 03 00 05 d0 02");
    EXPECT_EQ(capture.EncoderOpens(), 1);  // the same size every time
    const std::vector<unsigned char> picture = Decode(frames[0]);
    ASSERT_EQ(picture.size(), 8u + 1280 * 720 * 3);
    EXPECT_TRUE(Near(DecodedPixel(picture, 100, 360), kRed));  // the window stretched over the whole picture
    EXPECT_TRUE(Near(DecodedPixel(picture, 1180, 360), kBlue));
    DestroyWindow(window);
  }
}

TEST(CastCapture, AWebcamIsCast320By240At20FramesASecondUntilAnotherCaptureStopsIt) {
  Platform::SetCameraSources({Platform::MakeGeneratedCamera(L"Cast camera", {{320, 240, 20}})});
  HWND window = PatternWindow(640, 360);
  RecordingSender sink;
  CCaptureImpl capture(&sink);
  EXPECT_EQ(capture.CaptureWebcam(L"Cast camera"), 0);
  EXPECT_EQ(capture.Width(), 320);
  EXPECT_EQ(capture.Height(), 240);
  EXPECT_EQ(capture.Rate(), 20);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return sink.Count() >= 2; }));
  EXPECT_EQ(Hex(sink.Frames()[0].substr(0, 8)), "18 00 ea 03 40 01 f0 00");

  ASSERT_EQ(capture.CaptureWindow(window), 1);
  const size_t before = sink.Count();
  ASSERT_TRUE(PumpUntil([&] { return sink.Count() >= before + 3; }));
  // A second window capture in the session still reaches the encoder.
  HWND other = PatternWindow(200, 100);
  ASSERT_EQ(capture.CaptureWindow(other), 1);
  const size_t switched = sink.Count();
  ASSERT_TRUE(PumpUntil([&] { return sink.Count() >= switched + 2; }));
  capture.Stop();
  const std::vector<std::string> frames = sink.Frames();
  for (size_t i = before; i < frames.size(); ++i) EXPECT_EQ(Le(frames[i], 4, 2), 1280u) << i;
  EXPECT_EQ(capture.EncoderOpens(), 3);  // the camera's, then one per window capture's encoder thread
  Platform::SetCameraSources({});
  DestroyWindow(other);
  DestroyWindow(window);
}

// A sink that holds the encoder thread in its first frame until the test lets it go.
class HeldSender : public CVideoSender {
 public:
  void OnVideoFrame(const unsigned char*, int, int) override {
    entered = true;
    while (hold) std::this_thread::yield();
  }
  std::atomic<bool> entered{false};
  std::atomic<bool> hold{true};
};

// The encoder thread hands frames to the session: a capture stopped while it is late waits for it.
TEST(ThreadStops, ACaptureWhoseEncoderIsLateStopsOnlyOnceItEnded) {
  RecordedLog log;
  ASSERT_TRUE(log.Loaded());
  Platform::ManualClock clock;
  Platform::ScopedClock scoped(clock);
  Platform::SetCameraSources({Platform::MakeGeneratedCamera(L"Cast camera", {{320, 240, 20}})});
  HeldSender sink;
  CCaptureImpl capture(&sink);
  ASSERT_EQ(capture.CaptureWebcam(L"Cast camera"), 0);
  ASSERT_TRUE(TestEnv::WaitFor([&] {
    clock.Advance(50);
    return sink.entered.load();
  }));
  std::atomic<bool> stopped{false};
  std::thread stopper([&] {
    capture.Stop();
    stopped = true;
  });
  ASSERT_TRUE(TestEnv::WaitFor([&] {
    clock.Advance(1000);
    return !log.Find(L"Thread::Stop()", L"did not end within 3000 ms").empty();
  }));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(stopped) << "the stop waits for the encoder thread";
  sink.hold = false;
  stopper.join();
  EXPECT_EQ(log.Find(L"Thread::StopAndJoin()", L"ended late").size(), 1u);
  Platform::SetCameraSources({});
}

}  // namespace
