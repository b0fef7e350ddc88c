#include "Common/ConfigMgr.h"
#include "Common/Paths.h"
#include "Platform/kernel/Debug.h"
#include "Platform/media/PlaySound.h"
#include "Tessel/core/Tools.h"

namespace {

struct SoundKind {
  int kind;
  const wchar_t* file;
  bool always;  // plays whatever the user's sound switches say
};

const SoundKind kSounds[] = {
    {1, L"alert.wav", false},        {2, L"online.wav", false},  {4, L"onmessage.wav", false},
    {8, L"doinvite.wav", true},      {16, L"onmeetinvite.wav", false}, {32, L"onvoipinvite.wav", false},
    {64, L"timeout.wav", true},      {128, L"shutter.wav", true},
};

const SoundKind* Find(int kind) {
  for (const SoundKind& sound : kSounds) {
    if (sound.kind == kind) return &sound;
  }
  return nullptr;
}

}  // namespace

void CTools::PlaySoundEx(int kind) {
  const SoundKind* sound = Find(kind);
  const int enabled = GetAppConfig()->GetInt(L"config", L"sound", 0);
  if (!sound || (!sound->always && (enabled & kind) == 0)) {
    OutputDebugStringW((L"CTools::PlaySoundEx()-Unsurpport Sound Type: " + std::to_wstring(kind)).c_str());
    return;
  }
  const std::wstring path = GetModuleDirectory() + L"sound/" + sound->file;
  PlaySoundW(path.c_str(), nullptr, SND_FILENAME | SND_ASYNC);
  OutputDebugStringW((L"CTools::PlaySoundEx()-Play Sound: " + std::wstring(sound->file) + L"\n").c_str());
}
