// Decoding of single UTF-8 sequences as the client reads them: lead bytes of one to six bytes,
// following bytes taken as they are (overlong forms accepted); any other lead byte gives '?'.
#pragma once

#include <cstddef>
#include <cstdint>

// Decodes the sequence at `position` and moves past it. Bytes the sequence would need beyond
// `length` are missing: they count as 0 and the position stops at the end.
uint32_t Utf8DecodeChar(const unsigned char* bytes, size_t length, size_t& position);
