// Streaming sound output: 16-bit PCM written block after block while it plays, as an audio
// engine's mixer produces it. It goes to the machine's ALSA playback device (by name, else the
// default one) or, without a card or with TESSEL_WAVEOUT=null, to a stream of ours that lets the
// samples go. A test installs a sink that receives every block instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "Platform/media/WaveIn.h"  // WAVEFORMATEX

namespace Platform {

class WaveOutStream {
 public:
  virtual ~WaveOutStream() = default;
  // True when Write blocks at the playing pace (a sound card); otherwise the writer keeps the
  // pace itself on the platform clock.
  virtual bool PacesItself() const = 0;
  // Samples of the stream's format, interleaved by channel.
  virtual void Write(const int16_t* samples, size_t frames) = 0;
};

class WaveOutSink {
 public:
  virtual ~WaveOutSink() = default;
  // Called on the writer's thread.
  virtual void Write(const WAVEFORMATEX& format, const int16_t* samples, size_t frames) = 0;
};

// A 16-bit stream in `format` on the named device; empty or unknown names take the default.
// Never null: without a device the stream discards.
std::unique_ptr<WaveOutStream> OpenWaveOutStream(const std::string& device, const WAVEFORMATEX& format);
// Streams opened afterwards write to `sink`; null restores the machine's devices.
void SetWaveOutSink(std::shared_ptr<WaveOutSink> sink);

// The named ALSA playback device ("default" when empty); null when it does not open in the format.
std::unique_ptr<WaveOutStream> MakeAlsaWaveOutStream(const std::string& device, const WAVEFORMATEX& format);

}  // namespace Platform
