#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "Platform/kernel/Kernel.h"
#include "Platform/media/TestWaveInSource.h"
#include "Platform/media/WaveIn.h"
#include "support/TestSupport.h"

namespace {

struct Done {
  WAVEHDR* header;
  DWORD bytes;
};

struct Recorder {
  std::mutex lock;
  std::vector<Done> done;
  std::atomic<int> opens{0}, closes{0};
  size_t Count() {
    std::lock_guard<std::mutex> guard(lock);
    return done.size();
  }
  static void Proc(HWAVEIN, UINT message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR) {
    auto* self = reinterpret_cast<Recorder*>(instance);
    if (message == WIM_OPEN) ++self->opens;
    if (message == WIM_CLOSE) ++self->closes;
    if (message != WIM_DATA) return;
    auto* header = reinterpret_cast<WAVEHDR*>(param1);
    std::lock_guard<std::mutex> guard(self->lock);
    self->done.push_back({header, header->dwBytesRecorded});
  }
};

struct Buffer {
  explicit Buffer(size_t size) : data(size) {
    header.lpData = data.data();
    header.dwBufferLength = static_cast<DWORD>(size);
  }
  std::vector<char> data;
  WAVEHDR header{};
};

class WaveCaptureDevice : public ::testing::Test {
 protected:
  void SetUp() override { Platform::SetWaveInSources({Platform::MakeGeneratedWaveInSource(Platform::GeneratedSignal::Tone)}); }
  void TearDown() override { Platform::SetWaveInSources({}); }

  void Queue(HWAVEIN device, Buffer& buffer) {
    ASSERT_EQ(waveInPrepareHeader(device, &buffer.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInAddBuffer(device, &buffer.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
  }

  // Advances the manual clock once the device's thread waits on it.
  void Advance(Platform::ManualClock& clock, uint64_t ms) {
    ASSERT_TRUE(TestEnv::WaitFor([&] { return clock.TimedWaiters() >= 1; }));
    clock.Advance(ms);
  }
};

TEST_F(WaveCaptureDevice, GeneratedToneFillsBuffersInQueueOrderAtTheFormatsRate) {
  Platform::ManualClock clock;
  Platform::ScopedClock scoped(clock);
  Recorder recorder;
  const WAVEFORMATEX format = PcmFormat(11025, 1, 16);
  HWAVEIN device = nullptr;
  ASSERT_EQ(waveInOpen(&device, 0, &format, reinterpret_cast<DWORD_PTR>(&Recorder::Proc),
                       reinterpret_cast<DWORD_PTR>(&recorder), CALLBACK_FUNCTION), MMSYSERR_NOERROR);
  EXPECT_EQ(recorder.opens, 1);
  Buffer a(22050), b(22050), c(22050);
  Queue(device, a);
  Queue(device, b);
  Queue(device, c);
  ASSERT_EQ(waveInStart(device), MMSYSERR_NOERROR);

  Advance(clock, 900);
  Advance(clock, 99);
  EXPECT_EQ(recorder.Count(), 0u);  // 999 ms of sound do not fill a second
  Advance(clock, 1);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return recorder.Count() == 1; }));
  Advance(clock, 1000);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return recorder.Count() == 2; }));
  EXPECT_EQ(recorder.done[0].header, &a.header);
  EXPECT_EQ(recorder.done[1].header, &b.header);
  EXPECT_EQ(recorder.done[0].bytes, 22050u);
  EXPECT_TRUE(a.header.dwFlags & WHDR_DONE);
  EXPECT_FALSE(a.header.dwFlags & WHDR_INQUEUE);
  // A tone at a tenth of full scale: 440 cycles per second, peaks near 3277.
  const auto* samples = reinterpret_cast<const int16_t*>(a.data.data());
  int peak = 0, crossings = 0;
  for (size_t i = 1; i < 11025; ++i) {
    peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    if ((samples[i - 1] < 0) != (samples[i] < 0)) ++crossings;
  }
  EXPECT_NEAR(peak, 3277, 2);
  EXPECT_NEAR(crossings, 880, 2);

  Advance(clock, 300);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return c.header.dwBytesRecorded > 0; }));
  ASSERT_EQ(waveInStop(device), MMSYSERR_NOERROR);
  ASSERT_EQ(recorder.Count(), 3u);
  EXPECT_EQ(recorder.done[2].header, &c.header);
  EXPECT_EQ(recorder.done[2].bytes, 3307u * 2);  // stop hands back the part filled in 300 ms
  EXPECT_EQ(waveInClose(device), MMSYSERR_NOERROR);
  EXPECT_EQ(recorder.closes, 1);
}

TEST_F(WaveCaptureDevice, EventIsSetOnOpenAndResetReturnsEveryQueuedBuffer) {
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  const WAVEFORMATEX format = PcmFormat(8000, 2, 8);
  HWAVEIN device = nullptr;
  ASSERT_EQ(waveInOpen(&device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(event), 0, CALLBACK_EVENT),
            MMSYSERR_NOERROR);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  Buffer a(16000), b(16000), loose(100);
  EXPECT_EQ(waveInAddBuffer(device, &loose.header, sizeof(WAVEHDR)), WAVERR_UNPREPARED);
  Queue(device, a);
  Queue(device, b);
  EXPECT_EQ(waveInAddBuffer(device, &a.header, sizeof(WAVEHDR)), WAVERR_STILLPLAYING);
  EXPECT_EQ(waveInUnprepareHeader(device, &a.header, sizeof(WAVEHDR)), WAVERR_STILLPLAYING);
  EXPECT_EQ(waveInClose(device), WAVERR_STILLPLAYING);
  ASSERT_EQ(waveInStart(device), MMSYSERR_NOERROR);
  ASSERT_EQ(waveInReset(device), MMSYSERR_NOERROR);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  for (Buffer* buffer : {&a, &b}) {
    EXPECT_EQ(buffer->header.dwFlags & (WHDR_DONE | WHDR_INQUEUE), WHDR_DONE);
    EXPECT_EQ(waveInUnprepareHeader(device, &buffer->header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
  }
  EXPECT_EQ(waveInClose(device), MMSYSERR_NOERROR);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);  // close is told too
  EXPECT_EQ(waveInStart(device), MMSYSERR_INVALHANDLE);
  CloseHandle(event);
}

TEST_F(WaveCaptureDevice, FormatsDevicesAndNotificationsAreChecked) {
  struct Case {
    const char* what;
    WAVEFORMATEX format;
  };
  std::vector<Case> bad = {{"not PCM", PcmFormat(11025, 1, 16)}, {"24 bits", PcmFormat(11025, 1, 24)},
                           {"3 channels", PcmFormat(11025, 3, 16)}, {"wrong alignment", PcmFormat(11025, 1, 16)},
                           {"wrong byte rate", PcmFormat(11025, 1, 16)}};
  bad[0].format.wFormatTag = 3;
  bad[3].format.nBlockAlign = 4;
  bad[4].format.nAvgBytesPerSec = 11025;
  for (const Case& c : bad) {
    EXPECT_EQ(waveInOpen(nullptr, WAVE_MAPPER, &c.format, 0, 0, WAVE_FORMAT_QUERY), WAVERR_BADFORMAT) << c.what;
  }
  const WAVEFORMATEX good = PcmFormat(11025, 1, 16), eightBit = PcmFormat(11025, 1, 8);
  EXPECT_EQ(waveInOpen(nullptr, WAVE_MAPPER, &good, 0, 0, WAVE_FORMAT_QUERY), MMSYSERR_NOERROR);
  EXPECT_EQ(waveInGetNumDevs(), 1u);
  HWAVEIN device = nullptr;
  EXPECT_EQ(waveInOpen(&device, 1, &good, 0, 0, CALLBACK_NULL), MMSYSERR_BADDEVICEID);
  EXPECT_EQ(waveInOpen(&device, 0, &good, 0, 0, CALLBACK_WINDOW), MMSYSERR_INVALFLAG);
  {
    RefusingWaveInSource::Installed refusing([](const WAVEFORMATEX& f) { return f.wBitsPerSample == 8; });
    EXPECT_EQ(waveInOpen(nullptr, WAVE_MAPPER, &eightBit, 0, 0, WAVE_FORMAT_QUERY), WAVERR_BADFORMAT);
    EXPECT_EQ(waveInOpen(&device, 0, &eightBit, 0, 0, CALLBACK_NULL), WAVERR_BADFORMAT);
    ASSERT_EQ(waveInOpen(&device, 0, &good, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    EXPECT_EQ(waveInClose(device), MMSYSERR_NOERROR);
  }
  wchar_t text[MAXERRORLENGTH];
  ASSERT_EQ(waveInGetErrorTextW(WAVERR_BADFORMAT, text, MAXERRORLENGTH), MMSYSERR_NOERROR);
  EXPECT_NE(std::wstring(text).find(L"format"), std::wstring::npos);
  EXPECT_EQ(waveInGetErrorTextW(12345, text, MAXERRORLENGTH), MMSYSERR_BADERRNUM);
}

TEST(WaveCaptureAlsa, RecordsFromTheMachinesCaptureDevice) {
  auto alsa = Platform::MakeAlsaWaveInSource();
  if (!alsa) GTEST_SKIP() << "this machine has no sound capture device";
  Platform::SetWaveInSources({alsa});
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  const WAVEFORMATEX format = PcmFormat(11025, 1, 16);
  HWAVEIN device = nullptr;
  ASSERT_EQ(waveInOpen(&device, 0, &format, reinterpret_cast<DWORD_PTR>(event), 0, CALLBACK_EVENT), MMSYSERR_NOERROR);
  WaitForSingleObject(event, INFINITE);
  Buffer a(2205);
  ASSERT_EQ(waveInPrepareHeader(device, &a.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
  ASSERT_EQ(waveInAddBuffer(device, &a.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
  ASSERT_EQ(waveInStart(device), MMSYSERR_NOERROR);
  EXPECT_EQ(WaitForSingleObject(event, 10000), WAIT_OBJECT_0);
  EXPECT_EQ(a.header.dwBytesRecorded, 2205u);
  waveInReset(device);
  waveInClose(device);
  CloseHandle(event);
  Platform::SetWaveInSources({});
}

}  // namespace
