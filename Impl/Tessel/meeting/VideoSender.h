// Whatever sends the own encoded video on (the meeting client): it numbers the frames and counts
// them from the last key frame, so receivers can group the fragments by key frame.
#pragma once

#include <cstdint>

#include "Tessel/meeting/PacketSequence.h"

class CVideoSender {
 public:
  virtual ~CVideoSender() = default;
  // One encoded camera frame, on the camera's thread.
  virtual void OnVideoFrame(const unsigned char* /*data*/, int /*len*/, int /*keyFrame*/) {}

 protected:
  struct FrameNumbers {
    int sequence;
    uint32_t keyFrames;
    uint32_t sinceKey;
  };
  // Numbers the next frame: a key frame starts a new group.
  FrameNumbers NextFrame(bool keyFrame) {
    if (keyFrame) {
      ++keyFrames_;
      sinceKey_ = 0;
    } else {
      ++sinceKey_;
    }
    return FrameNumbers{frameSequence_.Next(), keyFrames_, sinceKey_};
  }

 private:
  MEET::PacketSequence frameSequence_;
  uint32_t keyFrames_ = 0;
  uint32_t sinceKey_ = 0;
};
