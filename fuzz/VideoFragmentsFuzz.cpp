// Video fragments as a sender's datagrams bring them: each behind the 40-byte header, fed to the
// reassembler the way the video receivers feed it. Input: packets, each behind a u16 length.
#include <algorithm>
#include <string>

#include "FuzzTarget.h"
#include "Tessel/meeting/MediaPackets.h"
#include "Tessel/meeting/PacketAssembler.h"

namespace {

std::string Fragment(uint32_t group, uint32_t frame, const std::string& bytes, uint32_t offset, uint32_t len) {
  MEET::VideoHeader header;
  header.totalLength = len + MEET::kVideoHeaderSize;
  header.type = MEET::kMediaVideo;
  header.payloadLength = static_cast<uint32_t>(bytes.size());
  header.keyFrames = group;
  header.sinceKey = frame;
  header.offset = offset;
  std::string packet(MEET::kVideoHeaderSize, '\0');
  MEET::WriteVideoHeader(header, reinterpret_cast<unsigned char*>(&packet[0]));
  packet += bytes.substr(offset, len);
  const uint16_t size = static_cast<uint16_t>(packet.size());
  return std::string{static_cast<char>(size & 0xff), static_cast<char>(size >> 8)} + packet;
}

}  // namespace

TESSEL_FUZZ_TARGET(VideoFragments) {
  MEET::PacketAssembler assembler;
  size_t at = 0;
  while (at + 2 <= size) {
    const size_t len = std::min<size_t>(data[at] | data[at + 1] << 8, size - at - 2);
    const uint8_t* packet = data + at + 2;
    at += 2 + len;
    MEET::VideoHeader h;
    if (!MEET::ReadVideoHeader(packet, static_cast<int>(len), h)) continue;
    MEET::PacketAssembler::FrameList frames;
    assembler.AddFragment(frames, static_cast<int>(h.keyFrames), static_cast<int>(h.sinceKey),
                          static_cast<int>(h.payloadLength), static_cast<int>(h.offset),
                          reinterpret_cast<const char*>(packet) + MEET::kVideoHeaderSize,
                          static_cast<int>(len) - MEET::kVideoHeaderSize);
    for (const auto& frame : frames) {
      FUZZ_CHECK(frame.second > 0 && frame.second <= MEET::PacketAssembler::kMaxFrameLength);
    }
    FUZZ_CHECK(assembler.Groups() <= MEET::PacketAssembler::kMaxGroups);
  }
  return 0;
}

TESSEL_FUZZ_SEEDS(VideoFragments) {
  std::string key(3000, 'k'), next(900, 'n');
  for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<char>(i * 13);
  std::string ordered = Fragment(1, 0, key, 0, 1400) + Fragment(1, 0, key, 1400, 1400) + Fragment(1, 0, key, 2800, 200) +
                        Fragment(1, 1, next, 0, 900);
  std::string shuffled = Fragment(2, 1, next, 0, 900) + Fragment(2, 0, key, 2800, 200) + Fragment(2, 0, key, 0, 1400) +
                         Fragment(2, 0, key, 0, 1400) + Fragment(2, 0, key, 1400, 1400) + Fragment(1, 0, key, 0, 1400);
  return {ordered, shuffled};
}
