#include "Platform/media/WaveOutStream.h"

#include <mutex>

#include "Platform/kernel/Folders.h"
#include "Platform/media/WaveFileSink.h"

namespace Platform {
namespace {

std::mutex g_lock;
std::shared_ptr<WaveOutSink> g_sink;

class NullStream : public WaveOutStream {
 public:
  bool PacesItself() const override { return false; }
  void Write(const int16_t*, size_t) override {}
};

class SinkStream : public WaveOutStream {
 public:
  SinkStream(std::shared_ptr<WaveOutSink> sink, const WAVEFORMATEX& format) : sink_(std::move(sink)), format_(format) {}
  bool PacesItself() const override { return false; }
  void Write(const int16_t* samples, size_t frames) override { sink_->Write(format_, samples, frames); }

 private:
  std::shared_ptr<WaveOutSink> sink_;
  const WAVEFORMATEX format_;
};

}  // namespace

std::unique_ptr<WaveOutStream> OpenWaveOutStream(const std::string& device, const WAVEFORMATEX& format) {
  {
    std::lock_guard<std::mutex> guard(g_lock);
    if (g_sink) return std::make_unique<SinkStream>(g_sink, format);
  }
  if (std::shared_ptr<WaveOutSink> file = EnvironmentWaveOutSink()) return std::make_unique<SinkStream>(file, format);
  const std::string choice = GetEnv("TESSEL_WAVEOUT");
  if (choice != "null" && choice.compare(0, 5, "file:") != 0) {
    if (!device.empty()) {
      if (auto named = MakeAlsaWaveOutStream(device, format)) return named;
    }
    if (auto fallback = MakeAlsaWaveOutStream("", format)) return fallback;
  }
  return std::make_unique<NullStream>();
}

void SetWaveOutSink(std::shared_ptr<WaveOutSink> sink) {
  std::lock_guard<std::mutex> guard(g_lock);
  g_sink = std::move(sink);
}

}  // namespace Platform
