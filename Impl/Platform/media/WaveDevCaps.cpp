// What the wave API tells of its devices: their names.
#include <cwchar>
#include <string>

#include "Platform/kernel/Folders.h"
#include "Platform/media/AlsaNames.h"
#include "Platform/media/WaveInSources.h"
#include "Platform/media/WaveOut.h"

namespace {

void CopyName(const std::wstring& name, WCHAR (&to)[MAXPNAMELEN]) {
  const size_t length = name.size() < MAXPNAMELEN - 1 ? name.size() : MAXPNAMELEN - 1;
  wmemcpy(to, name.data(), length);
  to[length] = L'\0';
}

std::wstring SpeakerName() {
  std::wstring card;
  if (Platform::GetEnv("TESSEL_WAVEOUT") != "null") card = Platform::AlsaDeviceName("default");
  return card.empty() ? L"Generated speaker" : card;
}

}  // namespace

MMRESULT waveInGetDevCapsW(UINT_PTR deviceId, WAVEINCAPSW* caps, UINT size) {
  if (!caps || size < sizeof(WAVEINCAPSW)) return MMSYSERR_INVALPARAM;
  const auto sources = Platform::WaveInSources();
  if (deviceId >= sources.size()) return MMSYSERR_BADDEVICEID;
  *caps = WAVEINCAPSW{};
  CopyName(sources[deviceId]->Name(), caps->szPname);
  caps->wChannels = 2;
  return MMSYSERR_NOERROR;
}

UINT waveOutGetNumDevs() { return 1; }

MMRESULT waveOutGetDevCapsW(UINT_PTR deviceId, WAVEOUTCAPSW* caps, UINT size) {
  if (!caps || size < sizeof(WAVEOUTCAPSW)) return MMSYSERR_INVALPARAM;
  if (deviceId >= waveOutGetNumDevs()) return MMSYSERR_BADDEVICEID;
  *caps = WAVEOUTCAPSW{};
  CopyName(SpeakerName(), caps->szPname);
  caps->wChannels = 2;
  return MMSYSERR_NOERROR;
}
