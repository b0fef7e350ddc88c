// A wave-in device for tests: the generated tone, except for the formats it is told to refuse.
#pragma once

#include <functional>
#include <memory>

#include "Platform/media/WaveInSources.h"

class RefusingWaveInSource : public Platform::WaveInSource {
 public:
  explicit RefusingWaveInSource(std::function<bool(const WAVEFORMATEX&)> refuses)
      : refuses_(std::move(refuses)), tone_(Platform::MakeGeneratedWaveInSource(Platform::GeneratedSignal::Tone)) {}

  MMRESULT Supports(const WAVEFORMATEX& format) override {
    return refuses_(format) ? WAVERR_BADFORMAT : tone_->Supports(format);
  }
  std::unique_ptr<Platform::WaveInStream> Open(const WAVEFORMATEX& format, MMRESULT* error) override {
    if (refuses_(format)) {
      *error = WAVERR_BADFORMAT;
      return nullptr;
    }
    return tone_->Open(format, error);
  }

  // Installs a device that refuses `refuses` as device 0 for the lifetime of the object.
  struct Installed {
    explicit Installed(std::function<bool(const WAVEFORMATEX&)> refuses) {
      Platform::SetWaveInSources({std::make_shared<RefusingWaveInSource>(std::move(refuses))});
    }
    ~Installed() { Platform::SetWaveInSources({}); }
  };

 private:
  std::function<bool(const WAVEFORMATEX&)> refuses_;
  std::shared_ptr<Platform::WaveInSource> tone_;
};

inline WAVEFORMATEX PcmFormat(DWORD rate, WORD channels, WORD bits) {
  WAVEFORMATEX f{};
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = channels;
  f.nSamplesPerSec = rate;
  f.wBitsPerSample = bits;
  f.nBlockAlign = static_cast<WORD>(channels * bits / 8);
  f.nAvgBytesPerSec = rate * f.nBlockAlign;
  return f;
}
