// The receiver of what a recording captures: sound chunks on the sound-capture thread, frames on
// the frame thread.
#pragma once

#include <cstdint>

class DSCaptureListener {
 public:
  virtual ~DSCaptureListener() = default;
  virtual void OnSound(const void* data, int32_t length) = 0;
  virtual void OnFrame(const void* data, int32_t length, bool key) = 0;
};
