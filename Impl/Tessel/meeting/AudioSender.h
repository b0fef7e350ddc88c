// Whatever sends the own encoded audio on: the meeting client, the call window, the audio and
// video settings page. It numbers its packets.
#pragma once

#include "Tessel/meeting/PacketSequence.h"

class CAudioSender {
 public:
  virtual ~CAudioSender() = default;
  // One encoded microphone frame, on the audio engine's capture thread.
  virtual void OnAudioFrame(const unsigned char* data, unsigned len) = 0;
  // 1 ... 65535, then 1 again: the audio packet's 16-bit sequence.
  int NextSequence() { return sequence_.Next(); }

 private:
  MEET::PacketSequence sequence_;
};
