// Inside the dsound area: the bytes of one capture buffer with its position and notifications.
#pragma once

#include <mutex>
#include <vector>

#include "Platform/dsound/DSound.h"

namespace Platform {

class CaptureRing {
 public:
  explicit CaptureRing(DWORD size) : bytes_(size) {}
  DWORD Size() const { return static_cast<DWORD>(bytes_.size()); }
  BYTE* Data() { return bytes_.data(); }
  DWORD Position();
  bool Running();
  void SetRunning(bool running);
  void SetNotifications(std::vector<DSBPOSITIONNOTIFY> notifications);
  // Writes at the position (wrapping), then signals the events of the positions passed.
  void Capture(const BYTE* data, size_t size);
  void NotifyAll();

 private:
  std::mutex lock_;
  std::vector<BYTE> bytes_;
  DWORD position_ = 0;
  bool running_ = false;
  std::vector<DSBPOSITIONNOTIFY> notifications_;
};

}  // namespace Platform
