// The engine's microphone side: a capture thread that cuts the wave-in stream into frames,
// applies the microphone level and encodes each frame with Opus for the callback.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "Platform/media/AudioEngine.h"

struct OpusEncoder;

namespace Platform {

class WaveInStream;

class AudioCapture {
 public:
  explicit AudioCapture(int rate);
  ~AudioCapture();
  AudioCapture(const AudioCapture&) = delete;
  AudioCapture& operator=(const AudioCapture&) = delete;

  bool Ready() const { return encoder_ != nullptr; }
  // Captures from the named device (see WaveInSourceNamed) in place of the current one.
  void Select(const std::string& microphone);
  void SetCallback(AudioEngineCallback callback) { callback_.store(callback); }
  void Enable(bool on) { enabled_.store(on); }
  void SetLevel(int level) { level_.store(level); }

 private:
  void Halt();
  void Run();
  void Deliver(int16_t* pcm);

  const int rate_;
  const int frameSamples_;
  OpusEncoder* encoder_ = nullptr;
  std::unique_ptr<WaveInStream> stream_;
  std::thread thread_;
  std::atomic<bool> running_{false};
  std::atomic<AudioEngineCallback> callback_{nullptr};
  std::atomic<bool> enabled_{false};
  std::atomic<int> level_{kAudioEngineFullLevel};
};

}  // namespace Platform
