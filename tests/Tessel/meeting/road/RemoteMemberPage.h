// A meeting page showing one remote member: its audio played by a CAudioReceiver, its video
// decoded by a CVideoImpl; it reports what it heard and saw. It takes the member's sound from the
// later pages and leaves them the pictures.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/media/ToneSpectrum.h"
#include "Tessel/meeting/AudioReceiver.h"
#include "Tessel/meeting/ConfProcessor.h"
#include "Tessel/meeting/VideoImpl.h"

// What the speakers played, kept for a look at its spectrum.
class PlayedSound : public MediaTest::PlayedChannel {
 public:
  // The strongest frequency (10 Hz steps, 100-2000 Hz) of the last fifth of a second played;
  // 0 before that much was played.
  int DominantFrequency();
};

class RemoteMemberPage : public MEET::IConfProcessor, public CVideoImpl::ICallback {
 public:
  // Meeting kind 17 cuts frames into fragments; the other kinds send each frame in one packet.
  RemoteMemberPage(int member, bool fragmented);
  ~RemoteMemberPage() override;

  void OnAudioPacket(const char* packet, int len, int* handled) override;
  void OnVideoPacket(const char* packet, int len, int* handled) override;
  HWND GetHwnd() override { return nullptr; }

  void OnCaptureFrame(const unsigned char*, int) override {}
  void OnVideoDevice(const wchar_t*) override {}
  void OnDecodedFrame(const unsigned char* picture, int len) override;

  struct Seen {
    int frames = 0;
    int width = 0;
    int height = 0;
    int64_t first = -1;
    int64_t last = -1;
    bool rising = true;  // every picture's number above the one before
  };
  Seen Pictures();
  int AudioPackets();

 private:
  bool FromMember(const char* packet, int len) const;

  const int member_;
  const bool fragmented_;
  CAudioReceiver receiver_;
  CVideoImpl video_;
  std::mutex lock_;
  Seen seen_;
  int audioPackets_ = 0;
};
