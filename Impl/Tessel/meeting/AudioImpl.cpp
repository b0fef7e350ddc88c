#include "Tessel/meeting/AudioImpl.h"

#include <atomic>
#include <mutex>
#include <thread>

#include "Common/ConfigMgr.h"
#include "Common/TimeDump.h"
#include "Platform/media/AudioEngine.h"
#include "Tessel/meeting/AudioSender.h"

namespace {

// The capture thread reads the sender while owners on other threads replace it. The pointer is
// swapped atomically; `g_delivering` is held for the length of a delivery, so a replacement can
// wait for the delivery that still uses the old sender.
std::atomic<CAudioSender*> g_sender{nullptr};
std::mutex g_delivering;
std::atomic<std::thread::id> g_captureThread{};

const int kSpeakerLevelMost = 100;
const int kSpeakerLevelOutOfRange = 80;

void OnCapturedFrame(const unsigned char* data, unsigned len) {
  g_captureThread.store(std::this_thread::get_id());
  std::lock_guard<std::mutex> delivering(g_delivering);
  if (CAudioSender* sender = g_sender.load()) sender->OnAudioFrame(data, len);
}

void ReplaceSender(CAudioSender* sender) {
  g_sender.store(sender);
  // A sender that removes itself from its own delivery must not wait for that delivery.
  if (g_captureThread.load() == std::this_thread::get_id()) return;
  std::lock_guard<std::mutex> drained(g_delivering);
}

std::wstring ConfiguredOr(const wchar_t* given, const wchar_t* key) {
  if (given && *given) return given;
  return GetAppConfig()->GetString(L"media", key, L"");
}

}  // namespace

bool CAudioImpl::Open(int mode, const wchar_t* microphone, const wchar_t* speaker) {
  CFuncTimeout timer(L"CAudioImpl::Open()");
  if (opened_) {
    AudioEngine_SelectMicphone();
    AudioEngine_SetCallback(OnCapturedFrame);
    return true;
  }
  microphone_ = ConfiguredOr(microphone, L"wavein");
  speaker_ = ConfiguredOr(speaker, L"waveout");
  if (!AudioEngine_InitAudio(mode, microphone_.c_str(), speaker_.c_str())) return false;
  AudioEngine_SelectMicphone();
  AudioEngine_SetCallback(OnCapturedFrame);
  opened_ = 1;
  ReplaceSender(nullptr);
  return true;
}

void CAudioImpl::Close() {
  CFuncTimeout timer(L"CAudioImpl::Close()");
  if (!opened_) return;
  AudioEngine_ReleaseAudio();
  opened_ = 0;
  ReplaceSender(nullptr);
}

void CAudioImpl::SetMicVolume(int level) {
  if (level == 0) {
    AudioEngine_EnableAudio(0);
    return;
  }
  AudioEngine_EnableAudio(1);
  AudioEngine_SetVolume(kAudioEngineMicrophone, level);
}

void CAudioImpl::SetSpeakerVolume(unsigned level) {
  const int applied = level <= kSpeakerLevelMost ? static_cast<int>(level) : kSpeakerLevelOutOfRange;
  AudioEngine_SetVolume(kAudioEngineSpeaker, applied);
}

void CAudioImpl::SetAudioSender(CAudioSender* sender) { ReplaceSender(sender); }

bool CAudioImpl::HasAudioSender() { return g_sender.load() != nullptr; }
