// The media packets of the meeting protocol: the 28-byte header of audio and control packets and
// the 40-byte header of video fragments, all little-endian, written and read field by field.
#pragma once

#include <cstdint>

namespace MEET {

const uint16_t kMediaMagic = 22610;
const int kMediaHeaderSize = 28;
const int kVideoHeaderSize = 40;

enum MediaPacketType : uint16_t {
  kMediaAudio = 1,
  kMediaAudioHeartbeat = 3,
  kMediaAudioHello = 4,
  kMediaVideo = 7,
  kMediaVideoHeartbeat = 9,
  kMediaVideoHello = 10,
  kMediaHeartbeat = 14,
  kMediaRegister = 32,
  kMediaLeave = 33,
};

struct MediaHeader {
  uint16_t magic = kMediaMagic;
  uint32_t totalLength = 0;
  uint16_t type = 0;
  uint16_t fragment = 0;
  uint16_t sequence = 0;
  uint32_t payloadLength = 0;  // video: the whole frame's length
  uint32_t sender = 0;
  uint32_t meeting = 0;
  uint32_t checksum = 0;
};

struct VideoHeader : MediaHeader {
  uint32_t keyFrames = 0;
  uint32_t sinceKey = 0;
  uint32_t offset = 0;
};

// Write kMediaHeaderSize or kVideoHeaderSize bytes at `to`.
void WriteMediaHeader(const MediaHeader& header, unsigned char* to);
void WriteVideoHeader(const VideoHeader& header, unsigned char* to);
// False when fewer bytes than the header are given.
bool ReadMediaHeader(const unsigned char* from, int len, MediaHeader& header);
bool ReadVideoHeader(const unsigned char* from, int len, VideoHeader& header);

// The payload checksum: the ones' complement of the folded sum of the big-endian 16-bit words (a
// trailing odd byte is not summed); 0xFFFF for fewer than two bytes.
uint16_t MediaChecksum(const unsigned char* data, int len);

}  // namespace MEET
