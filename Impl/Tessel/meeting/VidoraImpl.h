// The meeting window's desktop recording through the recording library, bound by ordinal: at
// most one recording, the library's handle and its calling order hidden, a half-made start
// undone. All calls come from the window's thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace MEET {

struct VidoraFunctions;

class CVidoraImpl {
 public:
  // The library is loaded and its ordinals bound now; one that cannot be bound records nothing.
  explicit CVidoraImpl(const wchar_t* library = L"libvidora.dll");
  virtual ~CVidoraImpl();
  CVidoraImpl(const CVidoraImpl&) = delete;
  CVidoraImpl& operator=(const CVidoraImpl&) = delete;

  // The twelve values are the library's creation arguments in their order; nothing while a
  // recording exists.
  void StartRecord(const wchar_t* path, int32_t sampleRate, int32_t channels, int32_t left, int32_t top,
                   int32_t width, int32_t height, int32_t cameraWidth, int32_t cameraHeight, int32_t outputWidth,
                   int32_t outputHeight, int32_t setting, int32_t frameRate);
  // Stops capturing, closes the file, then deletes the recording.
  void StopRecord();
  bool IsRecording() const { return recorder_ != nullptr; }

 private:
  struct Recorder {
    void* handle = nullptr;
  };

  const VidoraFunctions* functions_;
  std::unique_ptr<Recorder> recorder_;
};

}  // namespace MEET
