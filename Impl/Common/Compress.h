// The compressed block: the uncompressed length (4 bytes, little-endian) and one zlib stream.
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/kernel/WinTypes.h"

// Returns the block's size (4 + compressed length), 0 on failure. `block` may be longer: only the
// returned count is valid.
int CompressBuffer(const void* data, int length, std::vector<BYTE>& block);
// The most a block from outside is inflated to, unless its caller allows less.
constexpr uint32_t kMostUncompressedBytes = 64u << 20;
// Returns the uncompressed length produced, 0 on failure (corrupt data, a stored length too small,
// beyond what the stream can hold or above `maxLength`). A refused length is never allocated.
int UncompressBuffer(const void* block, int blockLength, std::vector<BYTE>& data,
                     uint32_t maxLength = kMostUncompressedBytes);
// The same for a block from outside that must hold what it says: a stored length above
// `maxLength`, or a stream that inflates to less than it, gives 0 (nothing is allocated for a
// length above the bound).
int UncompressExact(const void* block, int blockLength, std::vector<BYTE>& data, uint32_t maxLength);
