// The pack file of a file sent to other members: u32 name length, the file's base name in UTF-8
// (at most 259 bytes), a flag byte (1: compressed) and the content as CompressBuffer writes it
// (u32 length before compression, one zlib stream).
#pragma once

#include <string>

// Packs `source` into `target` (the source's path when empty), ".zip" appended unless the target
// holds ".zip" after its first character. 0, or -1 when the source is missing or empty or a
// write failed.
int PackFileForSend(const std::wstring& source, std::wstring& target);

// Unpacks into `out`, or when it is empty beside the pack file under its stored base name; a file
// already there is never replaced: the next free numbered name ("name (2).ext") is taken, and
// `out` names the file written. -1 for a pack of 5 bytes or less, a stored name that is absolute,
// climbs with "..", holds a control character or runs past the file, content that does not
// inflate or would be larger than kMostUncompressedBytes, or a file that could not be written;
// nothing is left then.
int UnpackReceivedFile(const std::wstring& packed, std::wstring& out);
