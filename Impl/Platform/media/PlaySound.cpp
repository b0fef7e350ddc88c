#include "Platform/media/PlaySound.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include "Platform/kernel/Clock.h"
#include "Platform/kernel/CodePages.h"

namespace Platform {
namespace {

const WORD kWaveFormatPcm = 1;
// Slices in which the null device lets time pass, so that a newer sound ends it soon.
const DWORD kNullSliceMs = 20;

uint32_t Le32(const BYTE* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
WORD Le16(const BYTE* p) { return static_cast<WORD>(p[0] | p[1] << 8); }

bool ParseFormat(const BYTE* p, uint32_t size, WAVEFORMATEX& format) {
  if (size < 16) return false;
  format.wFormatTag = Le16(p);
  format.nChannels = Le16(p + 2);
  format.nSamplesPerSec = Le32(p + 4);
  format.nAvgBytesPerSec = Le32(p + 8);
  format.nBlockAlign = Le16(p + 12);
  format.wBitsPerSample = Le16(p + 14);
  format.cbSize = 0;
  const bool bits = format.wBitsPerSample == 8 || format.wBitsPerSample == 16;
  return format.wFormatTag == kWaveFormatPcm && bits && format.nChannels > 0 && format.nSamplesPerSec > 0 &&
         format.nBlockAlign == format.nChannels * format.wBitsPerSample / 8;
}

class NullDevice : public WaveOutDevice {
 public:
  bool Play(const WAVEFORMATEX& format, const std::vector<BYTE>& samples, const std::atomic<bool>& stop) override {
    if (format.nAvgBytesPerSec == 0) return false;
    DWORD remaining = static_cast<DWORD>(samples.size() * 1000ull / format.nAvgBytesPerSec);
    while (remaining > 0 && !stop.load()) {
      const DWORD slice = std::min(remaining, kNullSliceMs);
      Sleep(slice);
      remaining -= slice;
    }
    return true;
  }
};

std::shared_ptr<WaveOutDevice> MachineDevice() {
  const char* choice = std::getenv("TESSEL_WAVEOUT");
  if (choice && std::strcmp(choice, "null") == 0) return MakeNullWaveOutDevice();
  if (std::shared_ptr<WaveOutDevice> alsa = MakeAlsaWaveOutDevice()) return alsa;
  return MakeNullWaveOutDevice();
}

// The one sound that plays asynchronously: a newer one stops it and waits for its thread.
class Player {
 public:
  ~Player() { Stop(); }

  void Stop() {
    std::lock_guard<std::mutex> hold(lock_);
    StopLocked();
  }

  bool Start(std::shared_ptr<WaveOutDevice> device, const WAVEFORMATEX& format, std::vector<BYTE> samples) {
    std::lock_guard<std::mutex> hold(lock_);
    StopLocked();
    stop_ = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> stop = stop_;
    thread_ = std::thread([device, format, stop, samples = std::move(samples)] { device->Play(format, samples, *stop); });
    return true;
  }

 private:
  void StopLocked() {
    if (stop_) stop_->store(true);
    if (thread_.joinable()) thread_.join();
    stop_.reset();
  }

  std::mutex lock_;
  std::shared_ptr<std::atomic<bool>> stop_;
  std::thread thread_;
};

Player& GetPlayer() {
  static Player player;
  return player;
}

std::mutex g_deviceLock;
std::shared_ptr<WaveOutDevice> g_installed;

}  // namespace

std::shared_ptr<WaveOutDevice> MakeNullWaveOutDevice() { return std::make_shared<NullDevice>(); }

std::shared_ptr<WaveOutDevice> WaveOutDeviceInUse() {
  std::lock_guard<std::mutex> hold(g_deviceLock);
  if (g_installed) return g_installed;
  static const std::shared_ptr<WaveOutDevice> machine = MachineDevice();
  return machine;
}

void SetWaveOutDevice(std::shared_ptr<WaveOutDevice> device) {
  GetPlayer().Stop();  // what plays belongs to the device being replaced
  std::lock_guard<std::mutex> hold(g_deviceLock);
  g_installed = std::move(device);
}

bool ReadWaveFile(const std::wstring& path, WAVEFORMATEX& format, std::vector<BYTE>& samples) {
  std::ifstream in(WideToUtf8(path), std::ios::binary);
  if (!in) return false;
  const std::vector<BYTE> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 8, "WAVE", 4) != 0) {
    return false;
  }
  bool haveFormat = false;
  for (size_t at = 12; at + 8 <= file.size();) {
    const BYTE* chunk = file.data() + at;
    const uint32_t size = Le32(chunk + 4);
    const size_t body = at + 8;
    if (size > file.size() - body) return false;  // a chunk that claims more than the file holds
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      haveFormat = ParseFormat(chunk + 8, size, format);
      if (!haveFormat) return false;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) return false;
      const size_t whole = size - size % format.nBlockAlign;
      samples.assign(chunk + 8, chunk + 8 + whole);
      return true;
    }
    at = body + size + (size & 1);  // chunks are padded to even sizes
  }
  return false;
}

}  // namespace Platform

BOOL PlaySoundW(LPCWSTR sound, HMODULE, DWORD flags) {
  Platform::Player& player = Platform::GetPlayer();
  if (!sound || (flags & SND_PURGE)) {
    player.Stop();
    return TRUE;
  }
  // Sounds are played by file name only: the client ships its sounds as files.
  if (!(flags & SND_FILENAME)) return FALSE;
  WAVEFORMATEX format{};
  std::vector<BYTE> samples;
  if (!Platform::ReadWaveFile(sound, format, samples)) return FALSE;
  std::shared_ptr<Platform::WaveOutDevice> device = Platform::WaveOutDeviceInUse();
  if (!device) return FALSE;
  if (flags & SND_ASYNC) return player.Start(device, format, std::move(samples)) ? TRUE : FALSE;
  player.Stop();
  std::atomic<bool> stop{false};
  return device->Play(format, samples, stop) ? TRUE : FALSE;
}
