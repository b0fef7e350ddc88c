// The messages two file clients exchange inside the traversal link's data packets: a block of the
// file behind a 12-byte header {total size, payload length, offset}, and the 12-byte request for
// the first missing block, whose offset -1 is the completion notice. Little-endian int32 fields.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace P2P {

constexpr int kBlockHeaderSize = 12;
constexpr int kBlockPayload = 1024;
constexpr int kCompletionOffset = -1;

struct FileBlockHeader {
  int32_t total = 0;
  int32_t length = 0;
  int32_t offset = 0;

  void Write(uint8_t* out) const {
    Put(out, total);
    Put(out + 4, length);
    Put(out + 8, offset);
  }
  // False for fewer than 12 bytes.
  static bool Read(const void* data, int size, FileBlockHeader& header) {
    if (!data || size < kBlockHeaderSize) return false;
    const uint8_t* in = static_cast<const uint8_t*>(data);
    header.total = Get(in);
    header.length = Get(in + 4);
    header.offset = Get(in + 8);
    return true;
  }

 private:
  static void Put(uint8_t* out, int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(v >> (8 * i));
  }
  static int32_t Get(const uint8_t* in) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t{in[i]} << (8 * i);
    return static_cast<int32_t>(v);
  }
};

// The request for the block at `offset` (kCompletionOffset: the notice that all arrived).
inline std::vector<uint8_t> FileRequest(int32_t total, int32_t offset) {
  std::vector<uint8_t> bytes(kBlockHeaderSize);
  FileBlockHeader{total, 0, offset}.Write(bytes.data());
  return bytes;
}

}  // namespace P2P
