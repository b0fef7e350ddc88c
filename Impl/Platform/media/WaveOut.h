// The playback devices as the wave API lists them. There is always one: the machine's sound card
// when it has one (and TESSEL_WAVEOUT is not "null"), otherwise the generated speaker that takes
// the sound at its pace and discards it.
#pragma once

#include "Platform/media/WaveIn.h"

struct WAVEOUTCAPSW {
  WORD wMid;
  WORD wPid;
  UINT vDriverVersion;
  WCHAR szPname[MAXPNAMELEN];
  DWORD dwFormats;
  WORD wChannels;
  WORD wReserved1;
  DWORD dwSupport;
};

UINT waveOutGetNumDevs();
// The device's name (cut to 31 characters); MMSYSERR_BADDEVICEID past the last device.
MMRESULT waveOutGetDevCapsW(UINT_PTR deviceId, WAVEOUTCAPSW* caps, UINT size);
