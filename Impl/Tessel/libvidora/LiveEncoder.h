// The object behind a recording handle: it owns the capture set, receives its sound chunks and
// frames, writes them into the open MP4 file and hands them to the caller's callbacks.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "Tessel/libvidora/CaptureListener.h"
#include "Tessel/libvidora/LiveCapture.h"
#include "Tessel/libvidora/Vidora.h"

class CLiveEncoder : public DSCaptureListener {
 public:
  CLiveEncoder() = default;
  ~CLiveEncoder() override;

  CLiveCapture& Capture() { return capture_; }
  // Opens the file unless one is open or an earlier open failed; needs the frame thread's size.
  void StartRecord(const std::wstring& path);
  void StopRecord();
  void SetCallbacks(VidoraSoundCallback sound, VidoraFrameCallback frame);

  void OnSound(const void* data, int32_t length) override;
  void OnFrame(const void* data, int32_t length, bool key) override;

 private:
  void Write(int32_t kind, const void* data, int32_t length);

  CLiveCapture capture_;
  // Sound and frames come from two threads: writer calls on the file take turns.
  std::mutex fileLock_;
  // The writer's handle while a file is open; 0 after a failed open; none without a file.
  std::unique_ptr<int32_t> file_;
  std::atomic<VidoraFrameCallback> frameCallback_{nullptr};
  std::atomic<VidoraSoundCallback> soundCallback_{nullptr};
};
