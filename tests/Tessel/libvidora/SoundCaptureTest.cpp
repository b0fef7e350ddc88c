#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "Platform/dsound/SoundCaptureScript.h"
#include "Platform/kernel/Handles.h"
#include "Platform/kernel/Threads.h"
#include "Platform/media/WaveInSources.h"
#include "Tessel/libvidora/SoundDxCapture.h"
#include "support/TestSupport.h"

namespace {

const DWORD kChunk = 4096;

// What the capture delivered: each call's length and thread, and every byte in order.
struct Delivered {
  std::mutex lock;
  std::vector<int32_t> calls;
  std::vector<BYTE> bytes;
  std::set<DWORD> threads;

  static void Take(void* context, const BYTE* data, int32_t length) {
    auto* self = static_cast<Delivered*>(context);
    std::lock_guard<std::mutex> guard(self->lock);
    self->calls.push_back(length);
    self->bytes.insert(self->bytes.end(), data, data + length);
    self->threads.insert(GetCurrentThreadId());
  }
  size_t Calls() {
    std::lock_guard<std::mutex> guard(lock);
    return calls.size();
  }
};

class SoundCapture : public ::testing::Test {
 protected:
  void SetUp() override { Platform::SetSoundCaptureScript(script_); }
  void TearDown() override { Platform::SetSoundCaptureScript(nullptr); }

  // Puts the next `size` bytes of a running count into the capture buffer.
  void Capture(size_t size) {
    std::vector<BYTE> data(size);
    for (BYTE& b : data) b = static_cast<BYTE>(written_++ % 251);
    script_->Capture(data.data(), data.size());
  }
  std::vector<BYTE> Written(size_t size) const {
    std::vector<BYTE> data(size);
    for (size_t i = 0; i < size; ++i) data[i] = static_cast<BYTE>(i % 251);
    return data;
  }

  std::shared_ptr<Platform::SoundCaptureScript> script_ = std::make_shared<Platform::SoundCaptureScript>();
  size_t written_ = 0;
  Delivered delivered_;
  CSound_DxCapture capture_{32000, 16, 2, kChunk};
};

TEST_F(SoundCapture, DeliversWholeChunksEveryByteOnceInOrder) {
  ASSERT_EQ(1, capture_.Open(&Delivered::Take, &delivered_));
  EXPECT_TRUE(script_->Running());
  EXPECT_EQ(20 * kChunk, script_->BufferBytes());

  Capture(3 * kChunk + 100);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return delivered_.Calls() == 3; }));
  EXPECT_EQ((std::vector<int32_t>{4096, 4096, 4096}), delivered_.calls);

  // Less than a chunk since the last delivery: a notification brings nothing.
  Capture(kChunk - 200);
  script_->Notify();
  Capture(100);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return delivered_.Calls() == 4; }));
  capture_.StopCapture();
  EXPECT_EQ(4u, delivered_.calls.size());
  EXPECT_EQ(Written(4 * kChunk), delivered_.bytes);
}

TEST_F(SoundCapture, AWrappedReadDeliversTheEndThenTheStart) {
  ASSERT_EQ(1, capture_.Open(&Delivered::Take, &delivered_));
  Capture(18 * kChunk + kChunk / 2);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return delivered_.Calls() == 18; }));
  // Past the buffer's end: the read position is now behind the read offset.
  Capture(3 * kChunk);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return delivered_.Calls() == 21; }));
  capture_.StopCapture();
  EXPECT_EQ(Written(21 * kChunk), delivered_.bytes);
}

TEST_F(SoundCapture, NoDeviceOpensNothing) {
  Platform::SetSoundCaptureScript(std::make_shared<Platform::SoundCaptureScript>(false));
  EXPECT_EQ(0, capture_.Open(&Delivered::Take, &delivered_));
  EXPECT_FALSE(capture_.Capturing());
  capture_.StopCapture();
}

TEST_F(SoundCapture, AFormatTheDeviceRefusesOpensNothing) {
  Platform::SetSoundCaptureScript(nullptr);
  CSound_DxCapture odd(32000, 12, 2, kChunk);
  EXPECT_EQ(0, odd.Open(&Delivered::Take, &delivered_));
  EXPECT_FALSE(odd.Capturing());
}

TEST_F(SoundCapture, StopCaptureOnAnIdleCaptureDoesNothing) {
  capture_.StopCapture();
  EXPECT_FALSE(capture_.Capturing());
  ASSERT_EQ(1, capture_.Open(&Delivered::Take, &delivered_));
  capture_.StopCapture();
  capture_.StopCapture();
  EXPECT_FALSE(script_->Running());
}

// The device's own tone, on the machine's clock: opening a running capture again leaves one
// thread delivering, from one read position.
TEST(SoundCaptureDevice, OpeningAgainLeavesOneDeliveringThread) {
  Platform::SetWaveInSources({Platform::MakeGeneratedWaveInSource(Platform::GeneratedSignal::Tone)});
  Delivered delivered;
  CSound_DxCapture capture(32000, 16, 2, kChunk);
  ASSERT_EQ(1, capture.Open(&Delivered::Take, &delivered));
  ASSERT_EQ(1, capture.Open(&Delivered::Take, &delivered));
  ASSERT_TRUE(TestEnv::WaitFor([&] { return delivered.Calls() >= 8; }));
  capture.StopCapture();
  EXPECT_EQ(1u, delivered.threads.size());
  Platform::SetWaveInSources({});
}

// A listener that stops the capture from the capture thread itself: the thread cannot wait for
// itself, so the capture's destructor does, and no handle is left behind.
class ThreadStops : public SoundCapture {};

struct StopsItself {
  CSound_DxCapture* capture = nullptr;
  std::atomic<bool> hold{true};
  std::atomic<bool> stopped{false};
  std::atomic<bool> returned{false};
  static void Take(void* context, const BYTE*, int32_t) {
    auto* self = static_cast<StopsItself*>(context);
    if (self->stopped.exchange(true)) return;
    self->capture->StopCapture();
    while (self->hold) std::this_thread::yield();
    self->returned = true;
  }
};

TEST_F(ThreadStops, AStopFromTheCaptureThreadLeaksNothingAndTheDestructorWaits) {
  DWORD before = 0, after = 0;
  ASSERT_TRUE(GetProcessHandleCount(nullptr, &before));
  StopsItself listener;
  auto* capture = new CSound_DxCapture(32000, 16, 2, kChunk);
  listener.capture = capture;
  ASSERT_EQ(1, capture->Open(&StopsItself::Take, &listener));
  Capture(kChunk);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return listener.stopped.load(); }));
  EXPECT_FALSE(capture->Capturing());
  std::atomic<bool> gone{false};
  std::thread deleter([&] {
    delete capture;
    gone = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(gone) << "the destructor waits for the thread still in its listener";
  listener.hold = false;
  deleter.join();
  EXPECT_TRUE(listener.returned);
  ASSERT_TRUE(GetProcessHandleCount(nullptr, &after));
  EXPECT_EQ(after, before);
}

}  // namespace
