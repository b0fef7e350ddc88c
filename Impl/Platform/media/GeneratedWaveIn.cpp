#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>

#include "Platform/kernel/Clock.h"
#include "Platform/media/WaveInSources.h"

namespace Platform {
namespace {

const double kToneLevel = 0.1;

// Sound made on the platform clock: by any moment, exactly as many sample frames have become
// available as the format's rate gives for the time since Start, so a manual clock drives it.
class GeneratedStream : public WaveInStream {
 public:
  GeneratedStream(const WAVEFORMATEX& format, GeneratedSignal signal, double toneHz)
      : format_(format), signal_(signal), toneHz_(toneHz) {}

  void Start() override {
    std::lock_guard<std::mutex> guard(lock_);
    running_ = true;
    startMs_ = GetClock().NowMs();
    frames_ = 0;
  }

  void Stop() override {
    {
      std::lock_guard<std::mutex> guard(lock_);
      running_ = false;
    }
    changed_.notify_all();
  }

  size_t Read(BYTE* data, size_t size) override {
    const uint64_t wanted = size / format_.nBlockAlign;
    if (wanted == 0) return 0;
    std::unique_lock<std::mutex> lock(lock_);
    // Wake for a batch of about 20 ms (or the whole request when smaller), not for every frame.
    const uint64_t batch = std::min<uint64_t>(wanted, std::max<uint64_t>(1, format_.nSamplesPerSec / 50));
    const uint64_t deadline = startMs_ + ((frames_ + batch) * 1000 + format_.nSamplesPerSec - 1) / format_.nSamplesPerSec;
    const uint64_t now = GetClock().NowMs();
    TimedWait(changed_, lock, static_cast<DWORD>(deadline > now ? deadline - now : 0),
              [&] { return !running_ || GetClock().NowMs() >= deadline; });
    if (!running_) return 0;
    const uint64_t due = (GetClock().NowMs() - startMs_) * format_.nSamplesPerSec / 1000;
    const uint64_t count = due > frames_ ? std::min(wanted, due - frames_) : 0;
    Fill(data, count);
    frames_ += count;
    return count * format_.nBlockAlign;
  }

 private:
  void Fill(BYTE* data, uint64_t frames) {
    const double step = 2 * M_PI * toneHz_ / format_.nSamplesPerSec;
    for (uint64_t f = 0; f < frames; ++f) {
      const double level = signal_ == GeneratedSignal::Tone ? kToneLevel * std::sin(phase_) : 0.0;
      phase_ = std::fmod(phase_ + step, 2 * M_PI);
      for (WORD c = 0; c < format_.nChannels; ++c) {
        if (format_.wBitsPerSample == 8) {
          *data++ = static_cast<BYTE>(128 + std::lround(level * 127));
        } else {
          const int16_t sample = static_cast<int16_t>(std::lround(level * 32767));
          *data++ = static_cast<BYTE>(sample & 0xff);
          *data++ = static_cast<BYTE>((sample >> 8) & 0xff);
        }
      }
    }
  }

  const WAVEFORMATEX format_;
  const GeneratedSignal signal_;
  const double toneHz_;
  std::mutex lock_;
  std::condition_variable changed_;
  bool running_ = false;
  uint64_t startMs_ = 0;
  uint64_t frames_ = 0;
  double phase_ = 0;
};

class GeneratedSource : public WaveInSource {
 public:
  GeneratedSource(GeneratedSignal signal, double toneHz) : signal_(signal), toneHz_(toneHz) {}
  MMRESULT Supports(const WAVEFORMATEX&) override { return MMSYSERR_NOERROR; }
  std::unique_ptr<WaveInStream> Open(const WAVEFORMATEX& format, MMRESULT* error) override {
    *error = MMSYSERR_NOERROR;
    return std::make_unique<GeneratedStream>(format, signal_, toneHz_);
  }
  std::wstring Name() const override {
    return signal_ == GeneratedSignal::Tone ? L"Generated microphone (tone)" : L"Generated microphone (silence)";
  }

 private:
  GeneratedSignal signal_;
  double toneHz_;
};

}  // namespace

std::shared_ptr<WaveInSource> MakeGeneratedWaveInSource(GeneratedSignal signal, double toneHz) {
  return std::make_shared<GeneratedSource>(signal, toneHz);
}

}  // namespace Platform
