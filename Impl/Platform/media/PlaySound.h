// Sound playback by file name, as the client's notification sounds use it. The sound is a RIFF
// WAVE file of PCM samples; it plays through the wave-out device: the machine's ALSA playback
// device when it has one, otherwise a device of ours that takes the samples at the pace of the
// platform clock and lets them go. TESSEL_WAVEOUT=alsa|null chooses; a program (a test) can install
// a device of its own.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "Platform/media/WaveIn.h"  // WAVEFORMATEX, HMODULE

#define SND_SYNC 0x0000u
#define SND_ASYNC 0x0001u
#define SND_NODEFAULT 0x0002u
#define SND_PURGE 0x0040u
#define SND_FILENAME 0x00020000u

// Plays the file named by `sound` (SND_FILENAME); with SND_ASYNC it returns at once and a later
// sound, or a null `sound`, ends the one still playing. FALSE when the file cannot be read as PCM
// WAVE or no device takes the format.
BOOL PlaySoundW(LPCWSTR sound, HMODULE module, DWORD flags);

namespace Platform {

// One sound played on a device: the samples go in and the device waits until they have sounded.
class WaveOutDevice {
 public:
  virtual ~WaveOutDevice() = default;
  // FALSE when the device does not take the format. `stop` is raised when a newer sound (or a
  // purge) ends this one; the device then returns soon.
  virtual bool Play(const WAVEFORMATEX& format, const std::vector<BYTE>& samples, const std::atomic<bool>& stop) = 0;
};

// The machine's default ALSA playback device; null when it has none.
std::shared_ptr<WaveOutDevice> MakeAlsaWaveOutDevice();
// Takes the samples at their playing pace on the platform clock and discards them.
std::shared_ptr<WaveOutDevice> MakeNullWaveOutDevice();

std::shared_ptr<WaveOutDevice> WaveOutDeviceInUse();
// Installs a device in place of the machine's; null restores it.
void SetWaveOutDevice(std::shared_ptr<WaveOutDevice> device);

// The PCM format and samples of a RIFF WAVE file; false for anything else.
bool ReadWaveFile(const std::wstring& path, WAVEFORMATEX& format, std::vector<BYTE>& samples);

}  // namespace Platform
