// What stands behind the wave-in devices: the machine's ALSA capture device when it has one,
// otherwise a generated device that delivers real PCM (a tone or silence) in the requested format,
// paced by the platform clock. TESSEL_WAVEIN=alsa|tone|silence chooses; a program (a test) can
// install sources of its own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/media/WaveIn.h"

namespace Platform {

class WaveInStream {
 public:
  virtual ~WaveInStream() = default;
  // Begins (or begins again) to capture.
  virtual void Start() = 0;
  // Ends capture; a Read in progress returns soon after.
  virtual void Stop() = 0;
  // Blocks until sound was captured; returns the bytes written into data (whole sample frames,
  // at most `size`), 0 once stopped.
  virtual size_t Read(BYTE* data, size_t size) = 0;
};

class WaveInSource {
 public:
  virtual ~WaveInSource() = default;
  // MMSYSERR_NOERROR when the source records in the format, else the reason (WAVERR_BADFORMAT...).
  virtual MMRESULT Supports(const WAVEFORMATEX& format) = 0;
  // Opens a stream in the format (already validated as PCM); null with *error on failure.
  virtual std::unique_ptr<WaveInStream> Open(const WAVEFORMATEX& format, MMRESULT* error) = 0;
};

enum class GeneratedSignal { Tone, Silence };

// A source that makes its sound: a 440 Hz tone at a tenth of full scale, or silence.
std::shared_ptr<WaveInSource> MakeGeneratedWaveInSource(GeneratedSignal signal);
// The machine's default ALSA capture device; null when it has none.
std::shared_ptr<WaveInSource> MakeAlsaWaveInSource();

// The sources of devices 0, 1, ...
std::vector<std::shared_ptr<WaveInSource>> WaveInSources();
// Installs sources in place of the machine's; an empty list restores them.
void SetWaveInSources(std::vector<std::shared_ptr<WaveInSource>> sources);

}  // namespace Platform
