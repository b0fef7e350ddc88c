// What stands behind the wave-in devices: the machine's ALSA capture device, or none. Only when
// asked for (TESSEL_WAVEIN=tone or silence: tests, the demo, the gallery) a generated device
// stands in, which delivers real PCM in the requested format paced by the platform clock.
// TESSEL_WAVEIN=alsa (the default) or none chooses the machine's device or no device; a program
// (a test) can install sources of its own.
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
  // The name the device lists under (waveInGetDevCapsW).
  virtual std::wstring Name() const { return L"Microphone"; }
};

enum class GeneratedSignal { Tone, Silence };

// A source that makes its sound: a tone (440 Hz unless asked otherwise) at a tenth of full scale,
// or silence. Two programs on one machine tell their sounds apart by their tones.
std::shared_ptr<WaveInSource> MakeGeneratedWaveInSource(GeneratedSignal signal, double toneHz = 440.0);
// The machine's ALSA capture device of that name; null when it has none.
std::shared_ptr<WaveInSource> MakeAlsaWaveInSource(const std::string& device = "default");

// The sources of devices 0, 1, ...
std::vector<std::shared_ptr<WaveInSource>> WaveInSources();
// The capture device a user named: that ALSA device where the machine's sources are ALSA and it
// opens, else device 0; null when there is no source at all.
std::shared_ptr<WaveInSource> WaveInSourceNamed(const std::string& name);
// Installs sources in place of the machine's; an empty list restores them.
void SetWaveInSources(std::vector<std::shared_ptr<WaveInSource>> sources);

}  // namespace Platform
