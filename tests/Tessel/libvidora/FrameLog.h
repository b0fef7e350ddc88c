// A listener that keeps what a recording's capture gives it, with the tick count of each frame.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "Platform/kernel/Clock.h"
#include "Tessel/libvidora/CaptureListener.h"

struct LoggedFrame {
  DWORD tick;
  bool key;
  std::vector<uint8_t> data;
};

class FrameLog : public DSCaptureListener {
 public:
  void OnSound(const void*, int32_t length) override {
    std::lock_guard<std::mutex> guard(lock_);
    soundBytes_ += static_cast<size_t>(length);
  }
  void OnFrame(const void* data, int32_t length, bool key) override {
    const auto* bytes = static_cast<const uint8_t*>(data);
    std::lock_guard<std::mutex> guard(lock_);
    frames_.push_back({GetTickCount(), key, std::vector<uint8_t>(bytes, bytes + length)});
  }
  size_t Frames() {
    std::lock_guard<std::mutex> guard(lock_);
    return frames_.size();
  }
  std::vector<LoggedFrame> Logged() {
    std::lock_guard<std::mutex> guard(lock_);
    return frames_;
  }

 private:
  std::mutex lock_;
  std::vector<LoggedFrame> frames_;
  size_t soundBytes_ = 0;
};
