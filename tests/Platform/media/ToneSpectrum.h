// What a test hears in played sound: how strong one frequency is, the strongest of a range, and
// a speaker that keeps what it played.
#pragma once

#include <cmath>
#include <cstdint>
#include <mutex>
#include <vector>

#include "Platform/media/WaveOutStream.h"

namespace MediaTest {

// How strong `hz` is in `count` samples from `from`, taken at `rate`: half the amplitude of that
// sine among them.
inline double Magnitude(const std::vector<int16_t>& samples, size_t from, size_t count, int rate, double hz) {
  double re = 0, im = 0;
  for (size_t i = 0; i < count; ++i) {
    const double angle = 2 * M_PI * hz * static_cast<double>(i) / rate;
    re += samples[from + i] * std::cos(angle);
    im += samples[from + i] * std::sin(angle);
  }
  return std::hypot(re, im) / static_cast<double>(count);
}

struct Peak {
  double hz = 0;
  double magnitude = 0;
};

// The strongest frequency from `lowHz` to `highHz` in `stepHz` steps, the lowest of equals; 0 Hz
// for silence.
inline Peak Strongest(const std::vector<int16_t>& samples, size_t from, size_t count, int rate, double lowHz,
                      double highHz, double stepHz) {
  Peak peak;
  for (double hz = lowHz; hz <= highHz; hz += stepHz) {
    const double m = Magnitude(samples, from, count, rate, hz);
    if (m > peak.magnitude) peak = Peak{hz, m};
  }
  return peak;
}

// A speaker that keeps the first channel of what it played: enough to tell a tone.
class PlayedChannel : public Platform::WaveOutSink {
 public:
  void Write(const WAVEFORMATEX& format, const int16_t* samples, size_t frames) override {
    std::lock_guard<std::mutex> guard(lock_);
    rate_ = static_cast<int>(format.nSamplesPerSec);
    const size_t channels = format.nChannels > 0 ? format.nChannels : 1;
    for (size_t f = 0; f < frames; ++f) mono_.push_back(samples[f * channels]);
  }
  // What it played so far, and in `rate` its rate (0 before it played anything).
  std::vector<int16_t> Played(int& rate) {
    std::lock_guard<std::mutex> guard(lock_);
    rate = rate_;
    return mono_;
  }

 private:
  std::mutex lock_;
  int rate_ = 0;
  std::vector<int16_t> mono_;
};

}  // namespace MediaTest
