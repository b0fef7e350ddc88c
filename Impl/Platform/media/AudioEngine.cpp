// The engine's exported functions. Only these live in this file, so that a program can link an
// engine of its own in their place.
#include "Platform/media/AudioEngine.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>

#include "Platform/kernel/CodePages.h"
#include "Platform/media/AudioCapture.h"
#include "Platform/media/AudioMixer.h"

namespace {

// `control` orders the calls that start and end parts of the engine; `parts` guards the pointers
// only, so that a capture callback may feed a channel while a caller waits for the capture thread.
struct Engine {
  std::mutex control;
  std::mutex parts;
  std::string microphone;
  std::shared_ptr<Platform::AudioCapture> capture;
  std::shared_ptr<Platform::AudioMixer> mixer;
};

Engine& TheEngine() {
  static Engine engine;
  return engine;
}

// The capture part is only touched under `parts` and never shared out: its last owner must not be
// its own thread (a callback), which could not join itself.
template <class Change>
bool WithCapture(Change change) {
  std::lock_guard<std::mutex> guard(TheEngine().parts);
  if (!TheEngine().capture) return false;
  change(*TheEngine().capture);
  return true;
}

std::shared_ptr<Platform::AudioMixer> Mixer() {
  std::lock_guard<std::mutex> guard(TheEngine().parts);
  return TheEngine().mixer;
}

int RateOfMode(int mode) {
  if (mode == kAudioEngineModeNarrow) return kAudioEngineNarrowRate;
  if (mode == kAudioEngineModeWide) return kAudioEngineWideRate;
  return 0;
}

std::string DeviceName(const wchar_t* name) { return name ? Platform::WideToUtf8(name) : std::string(); }

// Takes the parts out and lets them go outside `parts`: their threads are joined then.
void Release(Engine& engine) {
  std::shared_ptr<Platform::AudioCapture> capture;
  std::shared_ptr<Platform::AudioMixer> mixer;
  {
    std::lock_guard<std::mutex> guard(engine.parts);
    capture.swap(engine.capture);
    mixer.swap(engine.mixer);
  }
}

}  // namespace

int AudioEngine_InitAudio(int mode, const wchar_t* microphone, const wchar_t* speaker) {
  const int rate = RateOfMode(mode);
  if (rate == 0) return 0;
  Engine& engine = TheEngine();
  std::lock_guard<std::mutex> control(engine.control);
  Release(engine);
  auto capture = std::make_shared<Platform::AudioCapture>(rate);
  if (!capture->Ready()) return 0;
  auto mixer = std::make_shared<Platform::AudioMixer>(rate, DeviceName(speaker));
  std::lock_guard<std::mutex> guard(engine.parts);
  engine.microphone = DeviceName(microphone);
  engine.capture = std::move(capture);
  engine.mixer = std::move(mixer);
  return 1;
}

void AudioEngine_SelectMicphone() {
  Engine& engine = TheEngine();
  std::lock_guard<std::mutex> control(engine.control);
  // Select joins the capture thread, so it runs outside `parts`; `control` keeps the part alive.
  std::shared_ptr<Platform::AudioCapture> capture;
  {
    std::lock_guard<std::mutex> guard(engine.parts);
    capture = engine.capture;
  }
  if (capture) capture->Select(engine.microphone);
}

void AudioEngine_SetCallback(AudioEngineCallback callback) {
  WithCapture([&](Platform::AudioCapture& capture) { capture.SetCallback(callback); });
}

void AudioEngine_EnableAudio(int on) {
  WithCapture([&](Platform::AudioCapture& capture) { capture.Enable(on != 0); });
}

int AudioEngine_SetVolume(int channel, int level) {
  if (channel == kAudioEngineMicrophone) {
    const int clamped = std::clamp(level, 0, kAudioEngineFullLevel);
    return WithCapture([&](Platform::AudioCapture& capture) { capture.SetLevel(clamped); }) ? 0 : -1;
  }
  auto mixer = Mixer();
  if (!mixer) return -1;
  if (channel == kAudioEngineSpeaker) {
    mixer->SetSpeakerLevel(level);
    return 0;
  }
  return mixer->SetChannelLevel(channel, level) ? 0 : -1;
}

int AudioEngine_Play(int sourceId) {
  auto mixer = Mixer();
  return mixer ? mixer->Play(sourceId) : -1;
}

void AudioEngine_Pause(int channel) {
  if (auto mixer = Mixer()) mixer->Pause(channel);
}

int AudioEngine_Stop(int channel) {
  auto mixer = Mixer();
  return mixer ? mixer->Stop(channel) : -1;
}

void AudioEngine_OnAudioIn(int channel, const char* data, int len) {
  if (!data || len <= 0) return;
  if (auto mixer = Mixer()) mixer->Feed(channel, data, len);
}

void AudioEngine_ReleaseAudio() {
  Engine& engine = TheEngine();
  std::lock_guard<std::mutex> control(engine.control);
  Release(engine);
}
