// One playback channel for one remote member: feeds that member's received frames to the audio
// engine and watches whether they keep coming.
#pragma once

#include <atomic>

#include "Platform/kernel/WinTypes.h"

class CAudioReceiver {
 public:
  explicit CAudioReceiver(int sourceId) : sourceId_(sourceId) {}

  // User-interface thread. The first call creates the member's channel at volume 200.
  void EnableAudio(bool on);
  // The link's thread: plays one frame while enabled.
  void OnAudioDataRecved(const char* data, int len);
  // Stops the channel; its number is kept.
  void Stop();
  // 0 once when more than 3 s passed without a packet while enabled (the tile then switches the
  // audio off), else 1.
  int CheckAlive();

 private:
  int packets_ = 0;
  std::atomic<DWORD> lastPacket_{0};
  std::atomic<int> enabled_{0};
  std::atomic<int> channel_{-1};
  const int sourceId_;
};
