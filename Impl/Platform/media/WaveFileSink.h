// What a program plays, kept as a WAV file: the speaker of a machine without one, or of a test
// that listens to a whole program (TESSEL_WAVEOUT=file:PATH). The file takes the format of the
// first stream written to it; samples of another format are left out, as one speaker plays one
// format. Its header is rewritten after every write, so the file reads whole while it grows and
// after the program ends abruptly.
#pragma once

#include <cstdio>
#include <mutex>
#include <string>

#include "Platform/media/WaveOutStream.h"

namespace Platform {

class WaveFileSink : public WaveOutSink {
 public:
  // Nothing is written when the file cannot be made.
  explicit WaveFileSink(const std::string& path);
  ~WaveFileSink() override;
  WaveFileSink(const WaveFileSink&) = delete;
  WaveFileSink& operator=(const WaveFileSink&) = delete;

  bool IsOpen() const { return file_ != nullptr; }
  void Write(const WAVEFORMATEX& format, const int16_t* samples, size_t frames) override;

 private:
  void WriteHeader();

  std::mutex lock_;
  std::FILE* file_ = nullptr;
  WAVEFORMATEX format_{};
  bool formatTaken_ = false;
  uint32_t dataBytes_ = 0;
};

// The sink TESSEL_WAVEOUT names ("file:PATH"), one for the process; null for any other choice.
std::shared_ptr<WaveOutSink> EnvironmentWaveOutSink();

}  // namespace Platform
