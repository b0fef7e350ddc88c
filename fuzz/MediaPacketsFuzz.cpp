// A peer's media packets as a call receives them: the 28-byte audio and control header and the
// 40-byte video header read field by field, the packet judged by the call's checks, and its sound
// played through a member's receiver on the audio engine (a silent microphone and no speaker).
// Input: packets, each behind a u16 length. Promises: a header reads back into the bytes it was
// read from; a packet is the call's only when it names the peer and this user; what is taken as
// sound or as a video fragment lies inside the packet, and a fragment inside its frame.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzTarget.h"
#include "Platform/media/AudioEngine.h"
#include "Tessel/meeting/AudioReceiver.h"
#include "Tessel/meeting/MediaPackets.h"
#include "Tessel/ui/chat/P2PMedia.h"

namespace {

const int kOwnId = 1002;
const int kPeerId = 1001;

void CheckHeaders(const uint8_t* packet, int len) {
  MEET::MediaHeader media;
  FUZZ_CHECK(MEET::ReadMediaHeader(packet, len, media) == (len >= MEET::kMediaHeaderSize));
  if (len >= MEET::kMediaHeaderSize) {
    unsigned char again[MEET::kMediaHeaderSize];
    MEET::WriteMediaHeader(media, again);
    FUZZ_CHECK(std::memcmp(again, packet, sizeof again) == 0);
  }
  MEET::VideoHeader video;
  FUZZ_CHECK(MEET::ReadVideoHeader(packet, len, video) == (len >= MEET::kVideoHeaderSize));
  if (len >= MEET::kVideoHeaderSize) {
    unsigned char again[MEET::kVideoHeaderSize];
    MEET::WriteVideoHeader(video, again);
    FUZZ_CHECK(std::memcmp(again, packet, sizeof again) == 0);
  }
}

uint32_t Le32(const uint8_t* at) { return at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24; }

void CheckCallPacket(const uint8_t* packet, int len, CAudioReceiver& receiver) {
  const char* bytes = reinterpret_cast<const char*>(packet);
  const MSGR::P2PMediaPacket p = MSGR::ParseMediaPacket(bytes, len, kOwnId, kPeerId);
  const bool ours = len >= 24 && (packet[0] | packet[1] << 8) == MEET::kMediaMagic &&
                    Le32(packet + 16) == static_cast<uint32_t>(kPeerId) && Le32(packet + 20) == static_cast<uint32_t>(kOwnId);
  FUZZ_CHECK((p.kind != MSGR::P2PMediaPacket::kIgnored) == ours);
  switch (p.kind) {
    case MSGR::P2PMediaPacket::kAudio:
      FUZZ_CHECK(p.header.totalLength == static_cast<uint32_t>(len));
      FUZZ_CHECK(p.payload == bytes + MEET::kMediaHeaderSize && p.length == len - MEET::kMediaHeaderSize);
      receiver.OnAudioDataRecved(p.payload, p.length);
      break;
    case MSGR::P2PMediaPacket::kVideo:
      FUZZ_CHECK(p.header.totalLength == static_cast<uint32_t>(len));
      FUZZ_CHECK(p.payload == bytes + MEET::kVideoHeaderSize && p.length == len - MEET::kVideoHeaderSize);
      FUZZ_CHECK(p.header.payloadLength <= MSGR::kCallMaxFrame);
      FUZZ_CHECK(p.header.offset + static_cast<uint64_t>(p.length) <= p.header.payloadLength);
      break;
    default:
      FUZZ_CHECK(!p.payload && p.length == 0);
  }
}

// The engine as a call starts it, on devices that neither hear nor sound.
bool StartEngine() {
  setenv("TESSEL_WAVEIN", "silence", 1);
  setenv("TESSEL_WAVEOUT", "null", 1);
  return AudioEngine_InitAudio(kAudioEngineModeNarrow, L"", L"") != 0;
}

}  // namespace

TESSEL_FUZZ_TARGET(MediaPackets) {
  static const bool engine = StartEngine();
  (void)engine;
  CAudioReceiver receiver(kPeerId);
  receiver.EnableAudio(true);
  for (size_t at = 0; at + 2 <= size;) {
    const int len = static_cast<int>(std::min<size_t>(data[at] | data[at + 1] << 8, size - at - 2));
    const uint8_t* packet = data + at + 2;
    at += 2 + static_cast<size_t>(len);
    CheckHeaders(packet, len);
    CheckCallPacket(packet, len, receiver);
  }
  receiver.Stop();
  return 0;
}

TESSEL_FUZZ_SEEDS(MediaPackets) {
  std::string packets;
  MSGR::P2PMediaSender sender(kPeerId, kOwnId, [&](const unsigned char* packet, int length) {
    packets += static_cast<char>(length & 0xFF);
    packets += static_cast<char>(length >> 8);
    packets.append(reinterpret_cast<const char*>(packet), static_cast<size_t>(length));
  });
  // An Opus packet: its table-of-contents byte (one 20 ms frame), then coded bytes.
  const unsigned char sound[] = {0x78, 0x01, 0x9c, 0x4b, 0x4c, 0x4a, 0x06, 0x00, 0x02, 0x4d, 0x01, 0x27};
  for (int i = 0; i < 3; ++i) sender.OnAudioFrame(sound, sizeof sound);
  std::string frame(3000, '\0');
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<char>(i * 7);
  sender.OnVideoFrame(reinterpret_cast<const unsigned char*>(frame.data()), static_cast<int>(frame.size()), 1);
  std::string control(MEET::kMediaHeaderSize, '\0');
  MEET::MediaHeader heartbeat;
  heartbeat.type = MEET::kMediaHeartbeat;
  heartbeat.totalLength = MEET::kMediaHeaderSize;
  heartbeat.sender = kPeerId;
  heartbeat.meeting = kOwnId;
  MEET::WriteMediaHeader(heartbeat, reinterpret_cast<unsigned char*>(&control[0]));
  packets += std::string{static_cast<char>(MEET::kMediaHeaderSize), '\0'} + control;
  return {packets};
}
