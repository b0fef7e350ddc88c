// A capture device a test drives: it puts bytes into the capture buffer the code made (moving the
// capture position and signalling the notification positions passed) and fires the notification
// event by itself, so every delivery round is known.
#pragma once

#include <memory>
#include <mutex>

#include "Platform/kernel/WinTypes.h"

namespace Platform {

class CaptureRing;

class SoundCaptureScript {
 public:
  // A script without a device makes DirectSoundCaptureCreate8 fail as on a machine without one.
  explicit SoundCaptureScript(bool device = true) : device_(device) {}
  bool HasDevice() const { return device_; }
  // Whether a capture buffer was made and runs; its size in bytes (0 before).
  bool Running() const;
  DWORD BufferBytes() const;
  // Writes bytes at the capture position, wrapping at the buffer's end.
  void Capture(const BYTE* data, size_t size);
  // Signals the notification event of every position, as if the capture had passed one.
  void Notify();

  // Inside the platform: the buffer made last takes its bytes from this script.
  void Attach(std::shared_ptr<CaptureRing> ring);

 private:
  std::shared_ptr<CaptureRing> Ring() const;

  const bool device_;
  mutable std::mutex lock_;
  std::shared_ptr<CaptureRing> ring_;
};

// Installs a script in place of the machine's capture device; null restores the device.
void SetSoundCaptureScript(std::shared_ptr<SoundCaptureScript> script);

}  // namespace Platform
