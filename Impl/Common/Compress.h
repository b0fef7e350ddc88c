// The compressed block: the uncompressed length (4 bytes, little-endian) and one zlib stream.
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/kernel/WinTypes.h"

// Returns the block's size (4 + compressed length), 0 on failure. `block` may be longer: only the
// returned count is valid.
int CompressBuffer(const void* data, int length, std::vector<BYTE>& block);
// Returns the uncompressed length produced, 0 on failure (corrupt data, a stored length too small
// or beyond what the stream can hold).
int UncompressBuffer(const void* block, int blockLength, std::vector<BYTE>& data);
// The same for a block from outside that must hold what it says: a stored length above
// `maxLength`, or a stream that inflates to less than it, gives 0 (nothing is allocated for a
// length above the bound).
int UncompressExact(const void* block, int blockLength, std::vector<BYTE>& data, uint32_t maxLength);
