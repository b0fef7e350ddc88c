#include "Platform/dsound/CaptureRing.h"

#include <cstring>

#include "Platform/dsound/SoundCaptureScript.h"
#include "Platform/kernel/Sync.h"

namespace Platform {

DWORD CaptureRing::Position() {
  std::lock_guard<std::mutex> guard(lock_);
  return position_;
}

bool CaptureRing::Running() {
  std::lock_guard<std::mutex> guard(lock_);
  return running_;
}

void CaptureRing::SetRunning(bool running) {
  std::lock_guard<std::mutex> guard(lock_);
  running_ = running;
}

void CaptureRing::SetNotifications(std::vector<DSBPOSITIONNOTIFY> notifications) {
  std::lock_guard<std::mutex> guard(lock_);
  notifications_ = std::move(notifications);
}

void CaptureRing::Capture(const BYTE* data, size_t size) {
  std::vector<HANDLE> passed;
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (!running_ || bytes_.empty()) return;
    for (size_t done = 0; done < size;) {
      const size_t room = bytes_.size() - position_;
      const size_t part = size - done < room ? size - done : room;
      memcpy(bytes_.data() + position_, data + done, part);
      const DWORD from = position_;
      position_ = static_cast<DWORD>((position_ + part) % bytes_.size());
      done += part;
      for (const DSBPOSITIONNOTIFY& n : notifications_) {
        if (n.dwOffset >= from && n.dwOffset < from + part) passed.push_back(n.hEventNotify);
      }
    }
  }
  for (HANDLE event : passed) SetEvent(event);
}

void CaptureRing::NotifyAll() {
  std::vector<HANDLE> events;
  {
    std::lock_guard<std::mutex> guard(lock_);
    for (const DSBPOSITIONNOTIFY& n : notifications_) events.push_back(n.hEventNotify);
  }
  for (HANDLE event : events) SetEvent(event);
}

bool SoundCaptureScript::Running() const {
  auto ring = Ring();
  return ring && ring->Running();
}

DWORD SoundCaptureScript::BufferBytes() const {
  auto ring = Ring();
  return ring ? ring->Size() : 0;
}

void SoundCaptureScript::Capture(const BYTE* data, size_t size) {
  if (auto ring = Ring()) ring->Capture(data, size);
}

void SoundCaptureScript::Notify() {
  if (auto ring = Ring()) ring->NotifyAll();
}

void SoundCaptureScript::Attach(std::shared_ptr<CaptureRing> ring) {
  std::lock_guard<std::mutex> guard(lock_);
  ring_ = std::move(ring);
}

std::shared_ptr<CaptureRing> SoundCaptureScript::Ring() const {
  std::lock_guard<std::mutex> guard(lock_);
  return ring_;
}

}  // namespace Platform
