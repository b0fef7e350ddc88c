// A recording library for the tests: the recording library's ordinals, each writing its call
// into a log that the tests read by name. Its creation can be told to fail. Ordinals 1 and 2 are
// one entry in the real library; here they are two, so the log tells them apart.
#include <cstdint>
#include <mutex>
#include <string>

#include "Platform/kernel/Modules.h"

namespace {

std::mutex lock;
std::string calls;
bool createFails = false;
int handles = 0;

void Note(const std::string& call) {
  std::lock_guard<std::mutex> guard(lock);
  calls += call + "\n";
}

std::string HandleText(void* handle) { return handle ? std::to_string(reinterpret_cast<uintptr_t>(handle)) : "null"; }

void EnvironmentInit() { Note("Vidora_Enviroment_Init"); }
void EnvironmentFree() { Note("Vidora_Enviroment_Free"); }

void* Create(int32_t sampleRate, int32_t channels, int32_t left, int32_t top, int32_t width, int32_t height,
             int32_t cameraWidth, int32_t cameraHeight, int32_t outputWidth, int32_t outputHeight, int32_t setting,
             int32_t frameRate) {
  std::string call = "Vidora_Create";
  for (int32_t value : {sampleRate, channels, left, top, width, height, cameraWidth, cameraHeight, outputWidth,
                        outputHeight, setting, frameRate}) {
    call += " " + std::to_string(value);
  }
  Note(call);
  std::lock_guard<std::mutex> guard(lock);
  return createFails ? nullptr : reinterpret_cast<void*>(static_cast<uintptr_t>(++handles));
}

void Delete(void* handle) { Note("Vidora_Delete " + HandleText(handle)); }
void Startup(void* handle) { Note("Vidora_Startup " + HandleText(handle)); }
void Shutdown(void* handle) { Note("Vidora_Shutdown " + HandleText(handle)); }

void StartRecord(void* handle, const wchar_t* path, int32_t flag) {
  std::string text;
  for (const wchar_t* c = path; c && *c; ++c) text += static_cast<char>(*c);
  Note("Vidora_StartRecord " + HandleText(handle) + " " + text + " " + std::to_string(flag));
}

void StopRecord(void* handle) { Note("Vidora_StopRecord " + HandleText(handle)); }
void SetCallback(void* handle, void*, void*) { Note("Vidora_SetCallback " + HandleText(handle)); }

}  // namespace

extern "C" __attribute__((visibility("default"))) const char* VidoraDoubleCalls() {
  static std::string copy;
  std::lock_guard<std::mutex> guard(lock);
  copy = calls;
  return copy.c_str();
}

// Empties the log; creation fails from now on when asked to.
extern "C" __attribute__((visibility("default"))) void VidoraDoubleReset(int failCreate) {
  std::lock_guard<std::mutex> guard(lock);
  calls.clear();
  createFails = failCreate != 0;
}

TESSEL_ORDINAL_TABLE(
    TESSEL_ORDINAL(1, EnvironmentInit),
    TESSEL_ORDINAL(2, EnvironmentFree),
    TESSEL_ORDINAL(3, Create),
    TESSEL_ORDINAL(4, Delete),
    TESSEL_ORDINAL(5, Startup),
    TESSEL_ORDINAL(6, Shutdown),
    TESSEL_ORDINAL(7, StartRecord),
    TESSEL_ORDINAL(8, StopRecord),
    TESSEL_ORDINAL(9, SetCallback))
