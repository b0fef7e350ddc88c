// The media packets of a call: each encoded microphone frame and camera frame cut into packets
// of the meeting media format (magic 0x5852; a 28-byte header for audio, 40 bytes for video
// fragments), and the checks a received packet passes before it is played or reassembled.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "Tessel/meeting/AudioSender.h"
#include "Tessel/meeting/MediaPackets.h"
#include "Tessel/meeting/VideoSender.h"

namespace MSGR {

// At most this much payload a packet, so that every packet fits one traversal datagram.
constexpr int kCallFragment = 1200;
// A received frame announced larger than this is refused.
constexpr uint32_t kCallMaxFrame = 4u << 20;

// Packs the own frames and hands every packet to the sink (the connected link, or nothing). The
// audio side runs on the audio engine's capture thread, the video side on the camera's thread;
// each has its own buffer.
class P2PMediaSender : public CAudioSender, public CVideoSender {
 public:
  using Sink = std::function<void(const unsigned char* packet, int length)>;

  P2PMediaSender(int ownId, int peerId, Sink sink);

  // An empty audio frame is not numbered; an empty video frame is numbered but sends nothing.
  void OnAudioFrame(const unsigned char* data, unsigned len) override;
  void OnVideoFrame(const unsigned char* data, int len, int keyFrame) override;

 private:
  void SendFragments(std::vector<unsigned char>& buffer, MEET::VideoHeader& header, int headerSize,
                     const unsigned char* data, int len);

  const int ownId_;
  const int peerId_;
  Sink sink_;
  std::vector<unsigned char> audioPacket_;
  std::vector<unsigned char> videoPacket_;
};

// What a received packet is.
struct P2PMediaPacket {
  enum Kind {
    kIgnored,    // not a media packet of this call: it does not count as activity
    kOther,      // the call's, but neither audio nor video: it only counts as activity
    kBadAudio,   // audio whose length does not hold: dropped, after activity
    kBadVideo,   // video fragment that does not fit its header or frame: dropped, after activity
    kAudio,
    kVideo,
  };
  Kind kind = kIgnored;
  MEET::VideoHeader header;  // the audio part only for audio
  const char* payload = nullptr;
  int length = 0;
};

// Only the peer's packets addressed to this user count.
P2PMediaPacket ParseMediaPacket(const char* data, int len, int ownId, int peerId);

}  // namespace MSGR
