#include "Tessel/ui/chat/P2PMedia.h"

#include <algorithm>
#include <cstring>

namespace MSGR {

P2PMediaSender::P2PMediaSender(int ownId, int peerId, Sink sink)
    : ownId_(ownId),
      peerId_(peerId),
      sink_(std::move(sink)),
      audioPacket_(MEET::kMediaHeaderSize + kCallFragment),
      videoPacket_(MEET::kVideoHeaderSize + kCallFragment) {}

void P2PMediaSender::OnAudioFrame(const unsigned char* data, unsigned len) {
  if (!data || len < 1 || len > kCallMaxFrame) return;
  MEET::VideoHeader header;
  header.type = MEET::kMediaAudio;
  header.sequence = static_cast<uint16_t>(NextSequence());
  header.payloadLength = len;
  header.sender = static_cast<uint32_t>(ownId_);
  header.meeting = static_cast<uint32_t>(peerId_);
  SendFragments(audioPacket_, header, MEET::kMediaHeaderSize, data, static_cast<int>(len));
}

void P2PMediaSender::OnVideoFrame(const unsigned char* data, int len, int keyFrame) {
  const FrameNumbers numbers = NextFrame(keyFrame != 0);
  if (!data || len < 1 || static_cast<uint32_t>(len) > kCallMaxFrame) return;
  MEET::VideoHeader header;
  header.type = MEET::kMediaVideo;
  header.sequence = static_cast<uint16_t>(numbers.sequence);
  header.payloadLength = static_cast<uint32_t>(len);
  header.sender = static_cast<uint32_t>(ownId_);
  header.meeting = static_cast<uint32_t>(peerId_);
  header.keyFrames = numbers.keyFrames;
  header.sinceKey = numbers.sinceKey;
  SendFragments(videoPacket_, header, MEET::kVideoHeaderSize, data, len);
}

void P2PMediaSender::SendFragments(std::vector<unsigned char>& buffer, MEET::VideoHeader& header, int headerSize,
                                   const unsigned char* data, int len) {
  for (int offset = 0, index = 0; offset < len; offset += kCallFragment, ++index) {
    const int part = std::min(kCallFragment, len - offset);
    header.fragment = static_cast<uint16_t>(index);
    header.totalLength = static_cast<uint32_t>(headerSize + part);
    header.offset = static_cast<uint32_t>(offset);
    if (headerSize == MEET::kVideoHeaderSize) MEET::WriteVideoHeader(header, buffer.data());
    else MEET::WriteMediaHeader(header, buffer.data());
    std::memcpy(buffer.data() + headerSize, data + offset, static_cast<size_t>(part));
    if (sink_) sink_(buffer.data(), headerSize + part);
  }
}

P2PMediaPacket ParseMediaPacket(const char* data, int len, int ownId, int peerId) {
  P2PMediaPacket packet;
  const auto* bytes = reinterpret_cast<const unsigned char*>(data);
  // The ids sit within the first 24 bytes: a packet shorter than that names nobody.
  if (!data || len < 24 || (bytes[0] | bytes[1] << 8) != MEET::kMediaMagic) return packet;
  unsigned char head[MEET::kVideoHeaderSize] = {};
  std::memcpy(head, data, static_cast<size_t>(std::min(len, MEET::kVideoHeaderSize)));
  MEET::ReadVideoHeader(head, MEET::kVideoHeaderSize, packet.header);
  const MEET::VideoHeader& h = packet.header;
  if (h.sender != static_cast<uint32_t>(peerId) || h.meeting != static_cast<uint32_t>(ownId)) return packet;
  packet.kind = P2PMediaPacket::kOther;
  if (h.type == MEET::kMediaAudio) {
    const bool sound = len >= MEET::kMediaHeaderSize && h.totalLength == static_cast<uint32_t>(len);
    packet.kind = sound ? P2PMediaPacket::kAudio : P2PMediaPacket::kBadAudio;
    packet.payload = sound ? data + MEET::kMediaHeaderSize : nullptr;
    packet.length = sound ? len - MEET::kMediaHeaderSize : 0;
  } else if (h.type == MEET::kMediaVideo) {
    const uint32_t part = static_cast<uint32_t>(len) - MEET::kVideoHeaderSize;
    const bool sound = len >= MEET::kVideoHeaderSize && h.totalLength == static_cast<uint32_t>(len) &&
                       h.payloadLength <= kCallMaxFrame && h.offset <= h.payloadLength &&
                       part <= h.payloadLength - h.offset;
    packet.kind = sound ? P2PMediaPacket::kVideo : P2PMediaPacket::kBadVideo;
    packet.payload = sound ? data + MEET::kVideoHeaderSize : nullptr;
    packet.length = sound ? static_cast<int>(part) : 0;
  }
  return packet;
}

}  // namespace MSGR
