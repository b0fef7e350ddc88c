#include "RecordingAudioEngine.h"

#include <mutex>

#include "Platform/kernel/CodePages.h"

namespace {

std::mutex g_lock;
std::vector<std::string> g_calls;
int g_initResult = 1;
int g_playResult = 3;
AudioEngineCallback g_callback = nullptr;

void Record(const std::string& call) {
  std::lock_guard<std::mutex> guard(g_lock);
  g_calls.push_back(call);
}

std::string Args(int a, int b) { return "(" + std::to_string(a) + "," + std::to_string(b) + ")"; }

}  // namespace

namespace RecordingEngine {

std::vector<std::string> Calls() {
  std::lock_guard<std::mutex> guard(g_lock);
  return g_calls;
}

void Clear() {
  std::lock_guard<std::mutex> guard(g_lock);
  g_calls.clear();
  g_initResult = 1;
  g_playResult = 3;
}

void SetInitResult(int result) {
  std::lock_guard<std::mutex> guard(g_lock);
  g_initResult = result;
}

void SetPlayResult(int result) {
  std::lock_guard<std::mutex> guard(g_lock);
  g_playResult = result;
}

AudioEngineCallback Callback() {
  std::lock_guard<std::mutex> guard(g_lock);
  return g_callback;
}

}  // namespace RecordingEngine

int AudioEngine_InitAudio(int mode, const wchar_t* microphone, const wchar_t* speaker) {
  Record("InitAudio(" + std::to_string(mode) + "," + Platform::WideToUtf8(microphone) + "," +
         Platform::WideToUtf8(speaker) + ")");
  std::lock_guard<std::mutex> guard(g_lock);
  return g_initResult;
}

void AudioEngine_SelectMicphone() { Record("SelectMicphone"); }

void AudioEngine_SetCallback(AudioEngineCallback callback) {
  Record(callback ? "SetCallback" : "SetCallback(null)");
  std::lock_guard<std::mutex> guard(g_lock);
  g_callback = callback;
}

void AudioEngine_EnableAudio(int on) { Record("EnableAudio(" + std::to_string(on) + ")"); }

int AudioEngine_SetVolume(int channel, int level) {
  Record("SetVolume" + Args(channel, level));
  return 0;
}

int AudioEngine_Play(int sourceId) {
  Record("Play(" + std::to_string(sourceId) + ")");
  std::lock_guard<std::mutex> guard(g_lock);
  return g_playResult;
}

void AudioEngine_Pause(int channel) { Record("Pause(" + std::to_string(channel) + ")"); }

int AudioEngine_Stop(int channel) {
  Record("Stop(" + std::to_string(channel) + ")");
  return 0;
}

void AudioEngine_OnAudioIn(int channel, const char*, int len) { Record("OnAudioIn" + Args(channel, len)); }

void AudioEngine_ReleaseAudio() { Record("ReleaseAudio"); }
