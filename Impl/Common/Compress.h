// The compressed block: the uncompressed length (4 bytes, little-endian) and one zlib stream.
#pragma once

#include <vector>

#include "Platform/kernel/WinTypes.h"

// Returns the block's size (4 + compressed length), 0 on failure. `block` may be longer: only the
// returned count is valid.
int CompressBuffer(const void* data, int length, std::vector<BYTE>& block);
// Returns the uncompressed length produced, 0 on failure (corrupt data, a stored length too small
// or beyond what the stream can hold).
int UncompressBuffer(const void* block, int blockLength, std::vector<BYTE>& data);
