#include "Tessel/KivoCast2/CastPackets.h"

#include <cstring>

#include "Platform/media/VideoCodec.h"

namespace KivoCast {

namespace {

void WriteLe(unsigned char* at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

}  // namespace

uint32_t ReadLe(const unsigned char* at, int bytes) {
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | at[i];
  return value;
}

void WriteFragmentHeader(const FragmentHeader& h, unsigned char* out) {
  WriteLe(out + 0, kMagic, 2);
  WriteLe(out + 2, h.payloadLength, 4);
  WriteLe(out + 6, h.sequence, 2);
  WriteLe(out + 8, h.type, 2);
  WriteLe(out + 10, h.index, 2);
  WriteLe(out + 12, h.frameLength, 4);
  WriteLe(out + 16, h.user, 4);
  WriteLe(out + 20, h.session, 4);
  WriteLe(out + 24, h.keyFrames, 4);
  WriteLe(out + 28, h.sinceKey, 4);
  WriteLe(out + 32, h.offset, 4);
}

void WriteFramePrefix(const FramePrefix& prefix, unsigned char* out) {
  WriteLe(out + 0, static_cast<uint32_t>(prefix.bpp), 2);
  WriteLe(out + 2, static_cast<uint32_t>(prefix.codec), 2);
  WriteLe(out + 4, static_cast<uint32_t>(prefix.width), 2);
  WriteLe(out + 6, static_cast<uint32_t>(prefix.height), 2);
}

void WriteControlPacket(uint16_t type, uint32_t user, uint32_t session, unsigned char* out) {
  std::memset(out, 0, kControlPacket);
  WriteLe(out + 0, kMagic, 2);
  WriteLe(out + 8, type, 2);
  WriteLe(out + 16, user, 4);
  WriteLe(out + 20, session, 4);
}

bool ReadFragment(const unsigned char* data, int length, uint32_t session, FragmentHeader* h) {
  if (!data || static_cast<unsigned>(length - kFragmentHeader) > static_cast<unsigned>(kMaxPayload)) return false;
  if (ReadLe(data, 2) != kMagic || ReadLe(data + 8, 2) != kTypeFragment || ReadLe(data + 20, 4) != session)
    return false;
  h->payloadLength = ReadLe(data + 2, 4);
  h->sequence = static_cast<uint16_t>(ReadLe(data + 6, 2));
  h->type = kTypeFragment;
  h->index = static_cast<uint16_t>(ReadLe(data + 10, 2));
  h->frameLength = ReadLe(data + 12, 4);
  h->user = ReadLe(data + 16, 4);
  h->session = session;
  h->keyFrames = ReadLe(data + 24, 4);
  h->sinceKey = ReadLe(data + 28, 4);
  h->offset = ReadLe(data + 32, 4);
  return true;
}

bool ReadFramePrefix(const unsigned char* data, int length, FramePrefix* prefix) {
  if (!data || length < kFramePrefix) return false;
  prefix->bpp = static_cast<int>(ReadLe(data, 2));
  prefix->codec = static_cast<int>(ReadLe(data + 2, 2));
  prefix->width = static_cast<int>(ReadLe(data + 4, 2));
  prefix->height = static_cast<int>(ReadLe(data + 6, 2));
  return prefix->bpp == 24 && prefix->codec == CEncoder::kCodecH264 && prefix->width >= 1 &&
         prefix->width <= kLargestSide && prefix->height >= 1 && prefix->height <= kLargestSide;
}

bool ReadControlPacket(const unsigned char* data, int length, uint16_t* type, uint32_t* user, uint32_t* session) {
  if (!data || length < kControlPacket || ReadLe(data, 2) != kMagic) return false;
  *type = static_cast<uint16_t>(ReadLe(data + 8, 2));
  *user = ReadLe(data + 16, 4);
  *session = ReadLe(data + 20, 4);
  return true;
}

}  // namespace KivoCast
