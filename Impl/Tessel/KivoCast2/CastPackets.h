// The cast protocol's datagrams, little-endian and written field by field: a fragment (a 36-byte
// header of type 18 and 0 to 1400 payload bytes of one encoded frame) and the 24-byte control
// packet (type 15 joins or stays in a session, 17 leaves it), which is the fragment header's
// first 24 bytes with the fields that carry no meaning zero. An encoded frame starts with an
// 8-byte prefix: bits per pixel, codec, width and height, 16 bits each.
#pragma once

#include <cstdint>

namespace KivoCast {

constexpr uint16_t kMagic = 22610;
constexpr uint16_t kTypeJoin = 15;
constexpr uint16_t kTypeLeave = 17;
constexpr uint16_t kTypeFragment = 18;
constexpr int kFragmentHeader = 36;
constexpr int kControlPacket = 24;
constexpr int kMaxPayload = 1400;
constexpr int kFramePrefix = 8;
// The widest and tallest picture a frame may announce: the prefix sizes the playback's buffers.
constexpr int kLargestSide = 4096;

struct FragmentHeader {
  uint32_t payloadLength = 0;
  uint16_t sequence = 0;
  uint16_t type = kTypeFragment;
  uint16_t index = 0;
  uint32_t frameLength = 0;
  uint32_t user = 0;
  uint32_t session = 0;
  uint32_t keyFrames = 0;   // the group the frame belongs to
  uint32_t sinceKey = 0;    // the frame's place in its group
  uint32_t offset = 0;      // of the payload within the frame
};

struct FramePrefix {
  int bpp = 0, codec = 0, width = 0, height = 0;
  bool operator!=(const FramePrefix& o) const {
    return bpp != o.bpp || codec != o.codec || width != o.width || height != o.height;
  }
};

void WriteFragmentHeader(const FragmentHeader& header, unsigned char* out);
void WriteFramePrefix(const FramePrefix& prefix, unsigned char* out);
void WriteControlPacket(uint16_t type, uint32_t user, uint32_t session, unsigned char* out);

// The header of a fragment of `session`: false for anything else (a size outside 36 to 1436
// bytes, another magic or type, another session). The payload is the bytes after the header,
// whatever its length field says.
bool ReadFragment(const unsigned char* data, int length, uint32_t session, FragmentHeader* header);

// The first 24 bytes of a datagram read as a control packet: false when it is shorter or its
// magic is not the protocol's.
bool ReadControlPacket(const unsigned char* data, int length, uint16_t* type, uint32_t* user, uint32_t* session);

// The prefix of an encoded frame: false for a shorter frame and for any prefix but those this
// library's capture writes (24 bits, H.264, sides of 1 to kLargestSide).
bool ReadFramePrefix(const unsigned char* data, int length, FramePrefix* prefix);

uint32_t ReadLe(const unsigned char* at, int bytes);

}  // namespace KivoCast
