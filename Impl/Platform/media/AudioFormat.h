// The engine's sound format: 16-bit mono PCM at the mode's rate.
#pragma once

#include "Platform/media/WaveIn.h"

namespace Platform {

inline WAVEFORMATEX MonoPcm16(int rate) {
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 1;
  format.nSamplesPerSec = static_cast<DWORD>(rate);
  format.wBitsPerSample = 16;
  format.nBlockAlign = 2;
  format.nAvgBytesPerSec = format.nSamplesPerSec * 2;
  return format;
}

}  // namespace Platform
