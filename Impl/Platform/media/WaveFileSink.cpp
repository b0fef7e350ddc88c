#include "Platform/media/WaveFileSink.h"

#include <cstring>
#include <limits>

#include "Platform/kernel/Folders.h"

namespace Platform {
namespace {

const uint32_t kHeaderBytes = 44;

void Put16(unsigned char* at, uint16_t value) {
  at[0] = static_cast<unsigned char>(value);
  at[1] = static_cast<unsigned char>(value >> 8);
}

void Put32(unsigned char* at, uint32_t value) {
  Put16(at, static_cast<uint16_t>(value));
  Put16(at + 2, static_cast<uint16_t>(value >> 16));
}

bool SameFormat(const WAVEFORMATEX& a, const WAVEFORMATEX& b) {
  return a.nChannels == b.nChannels && a.nSamplesPerSec == b.nSamplesPerSec && a.wBitsPerSample == b.wBitsPerSample;
}

}  // namespace

WaveFileSink::WaveFileSink(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {}

WaveFileSink::~WaveFileSink() {
  if (file_) std::fclose(file_);
}

void WaveFileSink::Write(const WAVEFORMATEX& format, const int16_t* samples, size_t frames) {
  std::lock_guard<std::mutex> hold(lock_);
  if (!file_ || !samples || frames == 0 || format.nChannels == 0) return;
  if (!formatTaken_) {
    format_ = format;
    formatTaken_ = true;
  }
  if (!SameFormat(format, format_)) return;
  const size_t bytes = frames * format.nChannels * sizeof(int16_t);
  // A WAV file counts its data in 32 bits: what would pass that is left out.
  if (bytes > std::numeric_limits<uint32_t>::max() - kHeaderBytes - dataBytes_) return;
  std::fseek(file_, static_cast<long>(kHeaderBytes + dataBytes_), SEEK_SET);
  if (std::fwrite(samples, 1, bytes, file_) != bytes) return;
  dataBytes_ += static_cast<uint32_t>(bytes);
  WriteHeader();
}

void WaveFileSink::WriteHeader() {
  unsigned char header[kHeaderBytes];
  const uint16_t blockAlign = static_cast<uint16_t>(format_.nChannels * sizeof(int16_t));
  std::memcpy(header, "RIFF", 4);
  Put32(header + 4, kHeaderBytes - 8 + dataBytes_);
  std::memcpy(header + 8, "WAVEfmt ", 8);
  Put32(header + 16, 16);
  Put16(header + 20, 1);  // PCM
  Put16(header + 22, format_.nChannels);
  Put32(header + 24, format_.nSamplesPerSec);
  Put32(header + 28, format_.nSamplesPerSec * blockAlign);
  Put16(header + 32, blockAlign);
  Put16(header + 34, 16);
  std::memcpy(header + 36, "data", 4);
  Put32(header + 40, dataBytes_);
  std::fseek(file_, 0, SEEK_SET);
  std::fwrite(header, 1, sizeof header, file_);
  std::fflush(file_);
}

std::shared_ptr<WaveOutSink> EnvironmentWaveOutSink() {
  static std::mutex lock;
  static std::shared_ptr<WaveOutSink> sink;
  static bool made = false;
  std::lock_guard<std::mutex> hold(lock);
  if (made) return sink;
  made = true;
  const std::string choice = GetEnv("TESSEL_WAVEOUT");
  const std::string prefix = "file:";
  if (choice.compare(0, prefix.size(), prefix) != 0 || choice.size() == prefix.size()) return sink;
  auto file = std::make_shared<WaveFileSink>(choice.substr(prefix.size()));
  if (file->IsOpen()) sink = file;
  return sink;
}

}  // namespace Platform
