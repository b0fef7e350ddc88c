#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Platform/dsound/SoundCaptureScript.h"
#include "Platform/kernel/Clock.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Folders.h"
#include "Platform/kernel/Modules.h"
#include "Platform/media/CameraSources.h"
#include "Platform/media/WaveInSources.h"
#include "ScreenPattern.h"
#include "Tessel/libvidora/Vidora.h"
#include "WriterDouble.h"
#include "support/TestSupport.h"

namespace {

// What the callbacks saw, started afresh by each test's fixture.
std::atomic<int> frames{0};
std::atomic<int> frameBytes{0};
std::atomic<int> soundChunks{0};
std::mutex lastLock;
std::vector<uint8_t> lastFrame;

void CountFrame(const void* data, int32_t length, bool) {
  {
    std::lock_guard<std::mutex> guard(lastLock);
    const auto* bytes = static_cast<const uint8_t*>(data);
    lastFrame.assign(bytes, bytes + length);
  }
  frameBytes = length;
  ++frames;
}
void CountSound(const void*, int32_t) { ++soundChunks; }

std::vector<uint8_t> LastFrame() {
  std::lock_guard<std::mutex> guard(lastLock);
  return lastFrame;
}

class RecordingLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    frames = 0;
    frameBytes = 0;
    soundChunks = 0;
    std::lock_guard<std::mutex> guard(lastLock);
    lastFrame.clear();
  }
};

// A 32-bit frame's pixels as the 24-bit rows a generated camera draws, in either order of rows.
std::vector<uint8_t> Rows24(const std::vector<uint8_t>& frame, int width, int height, bool flip) {
  std::vector<uint8_t> rows(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    const uint8_t* from = frame.data() + static_cast<size_t>(flip ? height - 1 - y : y) * width * 4;
    uint8_t* to = rows.data() + static_cast<size_t>(y) * width * 3;
    for (int x = 0; x < width; ++x) std::copy(from + x * 4, from + x * 4 + 3, to + x * 3);
  }
  return rows;
}

// The number a generated camera's picture carries in the frame, -1 when the frame shows none.
int64_t CameraPictureNumber(const std::vector<uint8_t>& frame, int width, int height) {
  if (frame.size() != static_cast<size_t>(width) * height * 4) return -1;
  for (bool flip : {false, true}) {
    const std::vector<uint8_t> rows = Rows24(frame, width, height, flip);
    const int64_t number = Platform::ReadGeneratedFrameNumber(rows.data(), width, height);
    if (number > 0) return number;
  }
  return -1;
}

// Moves the manual clock on by a frame interval every few real milliseconds while it lives, so
// that a frame thread's sleep ends while a test waits for it to stop.
class ClockPump {
 public:
  ClockPump(Platform::ManualClock& clock, uint64_t stepMs) : thread_([this, &clock, stepMs] {
      while (running_) {
        clock.Advance(stepMs);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    }) {}
  ~ClockPump() {
    running_ = false;
    thread_.join();
  }

 private:
  std::atomic<bool> running_{true};
  std::thread thread_;
};

class NoSound {
 public:
  NoSound() { Platform::SetSoundCaptureScript(std::make_shared<Platform::SoundCaptureScript>(false)); }
  ~NoSound() { Platform::SetSoundCaptureScript(nullptr); }
};

TEST_F(RecordingLibrary, NullHandlesAreIgnored) {
  Vidora_Delete(nullptr);
  Vidora_Startup(nullptr);
  Vidora_Shutdown(nullptr);
  Vidora_StartRecord(nullptr, L"/tmp/x.mp4", 1);
  Vidora_StopRecord(nullptr);
  Vidora_SetCallback(nullptr, CountSound, CountFrame);
  EXPECT_EQ(0, frames.load());
}

TEST_F(RecordingLibrary, EnvironmentCallsInAnyOrder) {
  Vidora_Enviroment_Free();
  Vidora_Enviroment_Init();
  Vidora_Enviroment_Init();
  Vidora_Enviroment_Free();
  Vidora_Enviroment_Free();
  NoSound quiet;
  VidoraHandle handle = Vidora_Create(32000, 2, 0, 0, 64, 48, 0, 0, 64, 48, 2048, 15);
  EXPECT_NE(nullptr, handle);
  Vidora_Delete(handle);
}

TEST_F(RecordingLibrary, CreationNeedsTheDesktopOrACamera) {
  NoSound quiet;
  struct Case {
    int width, height, cameraWidth, cameraHeight;
    bool made;
  };
  for (const Case c : {Case{0, 0, 0, 0, false}, Case{64, 0, 0, 48, false}, Case{64, 48, 0, 0, true}}) {
    VidoraHandle handle = Vidora_Create(32000, 2, 0, 0, c.width, c.height, c.cameraWidth, c.cameraHeight, 0, 0, 2048, 15);
    EXPECT_EQ(c.made, handle != nullptr) << c.width << "x" << c.height << " camera " << c.cameraWidth;
    Vidora_Delete(handle);
  }
}

TEST_F(RecordingLibrary, BoundByOrdinalAsTheClientBindsIt) {
  HMODULE module = LoadLibraryW(L"libvidora.dll");
  ASSERT_NE(nullptr, module);
  auto ordinal = [&](uintptr_t n) {
    return reinterpret_cast<void (*)()>(GetProcAddress(module, reinterpret_cast<LPCSTR>(n)));
  };
  auto named = [&](const char* name) { return reinterpret_cast<void (*)()>(GetProcAddress(module, name)); };
  EXPECT_EQ(named("Vidora_Enviroment_Init"), ordinal(1));
  EXPECT_EQ(ordinal(1), ordinal(2)) << "one entry";
  const char* names[] = {"Vidora_Create",      "Vidora_Delete",     "Vidora_Startup",    "Vidora_Shutdown",
                         "Vidora_StartRecord", "Vidora_StopRecord", "Vidora_SetCallback"};
  for (uintptr_t n = 3; n <= 9; ++n) {
    EXPECT_NE(nullptr, ordinal(n)) << n;
    EXPECT_EQ(named(names[n - 3]), ordinal(n)) << n;
  }
  EXPECT_EQ(nullptr, ordinal(10));
  FreeLibrary(module);
}

TEST_F(RecordingLibrary, ShutdownThenStartupResumesFrames) {
  NoSound quiet;
  Platform::ManualClock clock;
  Platform::ScopedClock installed(clock);
  VidoraHandle handle = Vidora_Create(32000, 2, 0, 0, 64, 48, 0, 0, 0, 0, 2048, 15);
  ASSERT_NE(nullptr, handle);
  Vidora_SetCallback(handle, CountSound, CountFrame);
  {
    ClockPump pump(clock, 66);
    Vidora_Startup(handle);
    ASSERT_TRUE(TestEnv::WaitFor([&] { return frames >= 3; }));
    Vidora_Shutdown(handle);
  }
  const int stopped = frames;
  clock.Advance(1000);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(stopped, frames.load()) << "no frame thread runs after a shutdown";
  {
    ClockPump pump(clock, 66);
    Vidora_Startup(handle);
    EXPECT_TRUE(TestEnv::WaitFor([&] { return frames >= stopped + 3; }));
    Vidora_Shutdown(handle);
  }
  EXPECT_EQ(64 * 48 * 4, frameBytes.load());
  Vidora_Delete(handle);
}

TEST_F(RecordingLibrary, ACameraRecordingWhoseGraphFailsOpensNoFile) {
  NoSound quiet;
  WriterDouble writer;
  // A camera without a picture format cannot be connected: the graph is not built.
  struct Gone : Platform::CameraSource {
    std::wstring Name() const override { return L"gone"; }
    std::vector<Platform::CameraFormat> Formats() const override { return {}; }
    std::unique_ptr<Platform::CameraStream> Open(const Platform::CameraFormat&) override { return nullptr; }
  };
  Platform::SetCameraSources({std::make_shared<Gone>()});
  VidoraHandle handle = Vidora_Create(32000, 2, 0, 0, 0, 0, 320, 240, 0, 0, 2048, 15);
  ASSERT_NE(nullptr, handle);
  Vidora_Startup(handle);
  Vidora_StartRecord(handle, L"/tmp/camera.mp4", 1);
  EXPECT_EQ(0, writer.Count("open"));
  Vidora_Shutdown(handle);
  Vidora_StopRecord(handle);
  Vidora_Delete(handle);
  Platform::SetCameraSources({});
}

TEST_F(RecordingLibrary, CameraOnlyRecordingFramesAreTheFirstCamerasPicture) {
  NoSound quiet;
  // dev-b shows a black picture, dev-a the generated one that carries its frame numbers.
  struct Black : Platform::CameraSource {
    std::wstring Name() const override { return L"dev-b"; }
    std::vector<Platform::CameraFormat> Formats() const override { return {{320, 240, 30}}; }
    std::unique_ptr<Platform::CameraStream> Open(const Platform::CameraFormat& format) override {
      struct Stream : Platform::CameraStream {
        explicit Stream(size_t size) : size(size) {}
        bool Read(std::vector<uint8_t>& frame) override {
          if (stopped) return false;
          std::this_thread::sleep_for(std::chrono::milliseconds(33));
          frame.assign(size, 0);
          return !stopped;
        }
        void Stop() override { stopped = true; }
        size_t size;
        std::atomic<bool> stopped{false};
      };
      return std::make_unique<Stream>(static_cast<size_t>(format.width) * format.height * 3);
    }
  };
  Platform::SetCameraSources({std::make_shared<Black>(), Platform::MakeGeneratedCamera(L"dev-a", {{320, 240, 30}})});
  VidoraHandle handle = Vidora_Create(32000, 2, 0, 0, 0, 0, 320, 240, 0, 0, 2048, 30);
  ASSERT_NE(nullptr, handle);
  Vidora_SetCallback(handle, nullptr, CountFrame);
  Vidora_Startup(handle);
  // Pictures that carry the generated camera's numbers, one after another.
  std::set<int64_t> numbers;
  EXPECT_TRUE(TestEnv::WaitFor([&] {
    const int64_t number = CameraPictureNumber(LastFrame(), 320, 240);
    if (number > 0) numbers.insert(number);
    return numbers.size() >= 3;
  })) << numbers.size();
  Vidora_Shutdown(handle);
  Vidora_Delete(handle);
  EXPECT_EQ(320 * 240 * 4, frameBytes.load()) << "dev-a, whose display name sorts first, at its size";
  Platform::SetCameraSources({});
}

class DeviceChoice : public RecordingLibrary {
 protected:
  void TearDown() override { TestEnv::UseGeneratedDevices(); }
};

// A machine without a microphone records the picture and no sound, rather than a made-up one.
TEST_F(DeviceChoice, ARecordingWithoutAMicrophoneHasFramesAndNoSound) {
  setenv("TESSEL_WAVEIN", "none", 1);
  Platform::SetWaveInSources({});
  VidoraHandle handle = Vidora_Create(32000, 2, 0, 0, 64, 48, 0, 0, 0, 0, 2048, 15);
  ASSERT_NE(nullptr, handle);
  Vidora_SetCallback(handle, CountSound, CountFrame);
  Vidora_Startup(handle);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return frames >= 10; }));
  Vidora_Shutdown(handle);
  Vidora_Delete(handle);
  EXPECT_EQ(soundChunks.load(), 0);
}

// About two seconds of the manual clock: the virtual screen's pattern and the generated tone into
// a file, read back by ffprobe and ffmpeg.
TEST_F(RecordingLibrary, RecordsTheScreenAndTheToneIntoAnMp4File) {
  std::string why;
  ScreenSize screen;
  if (!ShowScreenPattern(&why, &screen)) GTEST_SKIP() << why;
  // The MP4 writer is loaded by name from the program's folder: this build's.
  Platform::SetModuleFolder(Platform::Utf8ToWide(TestEnv::BinDir() + "/"));
  Platform::SetWaveInSources({Platform::MakeGeneratedWaveInSource(Platform::GeneratedSignal::Tone)});
  Platform::ManualClock clock;
  Platform::ScopedClock installed(clock);
  VidoraHandle handle = Vidora_Create(32000, 2, 0, 0, screen.width, screen.height, 0, 0, screen.width, screen.height,
                                      2048, 15);
  ASSERT_NE(nullptr, handle);
  Vidora_SetCallback(handle, CountSound, CountFrame);
  const std::string path = TestEnv::Root() + "/desktop.mp4";
  Vidora_Startup(handle);
  Vidora_StartRecord(handle, std::wstring(path.begin(), path.end()).c_str(), 1);
  {
    // The clock moves until the sound has come, not for a fixed time: a capture reader that a
    // loaded machine holds back loses what its ring overran, as it would on a device.
    ClockPump pump(clock, 10);
    // 2 s of 32000 Hz stereo is 62 chunks of 4096 bytes.
    ASSERT_TRUE(TestEnv::WaitFor([&] { return soundChunks >= 60; }));
    Vidora_Shutdown(handle);
  }
  Vidora_StopRecord(handle);
  Vidora_Delete(handle);
  Platform::SetWaveInSources({});
  Platform::SetModuleFolder(L"");

  const std::string probe = TestEnv::Output({"ffprobe", "-v", "error", "-show_entries",
                                                    "stream=codec_name,width,height,sample_rate,channels", "-of",
                                                    "compact=p=0:nk=0", path});
  EXPECT_NE(std::string::npos, probe.find("codec_name=h264|width=" + std::to_string(screen.width) +
                                          "|height=" + std::to_string(screen.height)))
      << probe;
  EXPECT_NE(std::string::npos, probe.find("codec_name=aac|sample_rate=32000|channels=2")) << probe;
  EXPECT_EQ(2u, static_cast<size_t>(std::count(probe.begin(), probe.end(), '\n'))) << probe;

  const std::string raw = TestEnv::Output(
      {"ffmpeg", "-v", "error", "-i", path, "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "bgr0", "-"});
  const std::vector<uint8_t> shown = ScreenRegionBottomUp(0, 0, screen.width, screen.height);
  ASSERT_EQ(shown.size(), raw.size());
  // The decoded picture is top down; the screen's rows bottom-up. Compare a point of each band
  // and the white square, allowing for the coding's loss.
  const int points[][2] = {{400, 60}, {400, 200}, {400, 350}, {400, 500}, {100, 75}};
  for (const auto& p : points) {
    const size_t top = (static_cast<size_t>(p[1]) * screen.width + p[0]) * 4;
    const size_t bottom = (static_cast<size_t>(screen.height - 1 - p[1]) * screen.width + p[0]) * 4;
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(shown[bottom + c], static_cast<uint8_t>(raw[top + c]), 24) << p[0] << "," << p[1] << " channel " << c;
    }
  }
}

}  // namespace
