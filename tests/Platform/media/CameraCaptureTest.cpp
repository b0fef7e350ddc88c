#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Platform/kernel/Clock.h"
#include "Platform/media/CameraSources.h"
#include "Platform/media/Webcam.h"
#include "support/TestSupport.h"

namespace {

struct Frames {
  std::mutex lock;
  std::vector<int64_t> numbers;
  std::vector<int> lengths;
  std::thread::id thread;
  int width = 0, height = 0;

  static void Proc(void* context, unsigned char* frame, int len) {
    auto* self = static_cast<Frames*>(context);
    std::lock_guard<std::mutex> guard(self->lock);
    self->thread = std::this_thread::get_id();
    self->lengths.push_back(len);
    self->numbers.push_back(Platform::ReadGeneratedFrameNumber(frame, self->width, self->height));
  }
  size_t Count() {
    std::lock_guard<std::mutex> guard(lock);
    return numbers.size();
  }
};

class CameraCapture : public ::testing::Test {
 protected:
  void SetUp() override {
    Platform::SetCameraSources({Platform::MakeGeneratedCamera(L"Front camera", {{640, 480, 30}, {320, 240, 15}}),
                                Platform::MakeGeneratedCamera(L"Document camera", {{1600, 1200, 10}})});
  }
  void TearDown() override { Platform::SetCameraSources({}); }
};

TEST_F(CameraCapture, GeneratedCameraDeliversAtItsRateOnItsOwnThread) {
  Platform::ManualClock clock;
  Platform::ScopedClock scoped(clock);
  Frames frames;
  frames.width = 640;
  frames.height = 480;
  CCameraCapture camera(&frames, &Frames::Proc);
  int w = 640, h = 480, rate = 20;
  ASSERT_EQ(camera.Open(L"Front camera", w, h, rate), 0);
  EXPECT_EQ(camera.IsOpen(), 1);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  EXPECT_EQ(rate, 20);
  EXPECT_EQ(frames.Count(), 0u) << "nothing before the first frame time";

  for (int second = 1; second <= 2; ++second) {
    for (int step = 0; step < 10; ++step) {
      ASSERT_TRUE(TestEnv::WaitFor([&] { return clock.TimedWaiters() >= 1; }));
      clock.Advance(100);
    }
    ASSERT_TRUE(TestEnv::WaitFor([&] { return frames.Count() >= static_cast<size_t>(20 * second); }));
    ASSERT_TRUE(TestEnv::WaitFor([&] { return clock.TimedWaiters() >= 1; }));
    EXPECT_EQ(frames.Count(), static_cast<size_t>(20 * second));
  }
  camera.Close();
  EXPECT_EQ(camera.IsOpen(), 0);
  std::lock_guard<std::mutex> guard(frames.lock);
  EXPECT_NE(frames.thread, std::this_thread::get_id());
  for (size_t i = 0; i < frames.numbers.size(); ++i) {
    EXPECT_EQ(frames.lengths[i], 640 * 480 * 3);
    EXPECT_EQ(frames.numbers[i], static_cast<int64_t>(i));
  }
}

TEST_F(CameraCapture, OpenTakesWhatTheCameraGives) {
  struct Case {
    const wchar_t* name;
    int width, height, rate;
    int gotWidth, gotHeight, gotRate;
  } cases[] = {
      {L"Front camera", 320, 240, 20, 320, 240, 15},       // the camera's rate is lower
      {L"Front camera", 352, 288, 20, 320, 240, 15},       // the nearest size
      {L"Document camera", 640, 480, 20, 1600, 1200, 10},  // its only format
      {L"", 640, 480, 25, 640, 480, 25},                   // the first camera
      {L"Gone camera", 640, 480, 20, 640, 480, 20},        // unknown: the first camera
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name, c.name + wcslen(c.name)));
    CCameraCapture camera(nullptr, nullptr);
    int w = c.width, h = c.height, rate = c.rate;
    ASSERT_EQ(camera.Open(c.name, w, h, rate), 0);
    EXPECT_EQ(w, c.gotWidth);
    EXPECT_EQ(h, c.gotHeight);
    EXPECT_EQ(rate, c.gotRate);
  }
}

TEST_F(CameraCapture, WithoutACameraOpenFails) {
  Platform::SetCameraSources({});
  struct Empty : Platform::CameraSource {
    std::wstring Name() const override { return L"Broken"; }
    std::vector<Platform::CameraFormat> Formats() const override { return {{320, 240, 20}}; }
    std::unique_ptr<Platform::CameraStream> Open(const Platform::CameraFormat&) override { return nullptr; }
  };
  Platform::SetCameraSources({std::make_shared<Empty>()});
  CCameraCapture camera(nullptr, nullptr);
  int w = 320, h = 240, rate = 20;
  EXPECT_NE(camera.Open(L"Broken", w, h, rate), 0);
  EXPECT_EQ(camera.IsOpen(), 0);
}

TEST_F(CameraCapture, EnumVideoDeviceListsTheCameras) {
  std::vector<std::wstring> names;
  const int count = EnumVideoDevice(&names, [](void* context, const wchar_t* name) {
    static_cast<std::vector<std::wstring>*>(context)->push_back(name);
  });
  EXPECT_EQ(count, 2);
  EXPECT_EQ(names, (std::vector<std::wstring>{L"Front camera", L"Document camera"}));
}

TEST_F(CameraCapture, ACallbackMayCloseItsOwnCamera) {
  struct Self {
    CCameraCapture* camera = nullptr;
    std::atomic<int> calls{0};
  } self;
  CCameraCapture camera(&self, [](void* context, unsigned char*, int) {
    auto* s = static_cast<Self*>(context);
    ++s->calls;
    s->camera->Close();
  });
  self.camera = &camera;
  int w = 320, h = 240, rate = 15;
  ASSERT_EQ(camera.Open(L"Front camera", w, h, rate), 0);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return camera.IsOpen() == 0; }));
  EXPECT_EQ(self.calls, 1);
}

}  // namespace
