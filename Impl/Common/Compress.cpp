#include "Common/Compress.h"

#include <zlib.h>

#include <cstdint>

namespace {

// zlib inflates at most about 1032 bytes per input byte; a stored length beyond that cannot be
// true and is not allocated.
const uint64_t kLongestExpansion = 1032;

uint32_t StoredLength(const void* block) {
  const BYTE* bytes = static_cast<const BYTE*>(block);
  return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

}  // namespace

int CompressBuffer(const void* data, int length, std::vector<BYTE>& block) {
  if (length < 0 || (!data && length > 0)) return 0;
  const uLong bound = compressBound(static_cast<uLong>(length));
  block.assign(4 + bound, 0);
  const uint32_t stored = static_cast<uint32_t>(length);
  for (int i = 0; i < 4; ++i) block[i] = static_cast<BYTE>(stored >> (8 * i));
  uLongf compressed = bound;
  static const Bytef kNothing = 0;
  const Bytef* source = length > 0 ? static_cast<const Bytef*>(data) : &kNothing;
  if (compress(block.data() + 4, &compressed, source, static_cast<uLong>(length)) != Z_OK) return 0;
  return static_cast<int>(4 + compressed);
}

int UncompressBuffer(const void* block, int blockLength, std::vector<BYTE>& data) {
  if (!block || blockLength <= 4) return 0;
  const BYTE* bytes = static_cast<const BYTE*>(block);
  const uint32_t stored = StoredLength(bytes);
  if (stored == 0 || stored > static_cast<uint64_t>(blockLength - 4) * kLongestExpansion + 64) return 0;
  data.assign(stored, 0);
  uLongf produced = stored;
  if (uncompress(data.data(), &produced, bytes + 4, static_cast<uLong>(blockLength - 4)) != Z_OK) return 0;
  return static_cast<int>(produced);
}

int UncompressExact(const void* block, int blockLength, std::vector<BYTE>& data, uint32_t maxLength) {
  if (!block || blockLength <= 4 || StoredLength(block) > maxLength) return 0;
  const int produced = UncompressBuffer(block, blockLength, data);
  return produced > 0 && static_cast<uint32_t>(produced) == StoredLength(block) ? produced : 0;
}
