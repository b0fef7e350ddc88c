// The pack file of a file sent to other members: u32 name length, the file's base name in UTF-8
// (at most 259 bytes), a flag byte (1: compressed) and the content as CompressBuffer writes it
// (u32 length before compression, one zlib stream).
#pragma once

#include <string>

// Packs `source` into `target` (the source's path when empty), ".zip" appended unless the target
// holds ".zip" after its first character. 0, or -1 when the source is missing or empty or a
// write failed.
int PackFileForSend(const std::wstring& source, std::wstring& target);

// Unpacks into `out`, or when it is empty beside the pack file under its stored base name; `out`
// then names the file. -1 for a pack of 5 bytes or less, a stored name that is absolute, climbs
// with "..", or runs past the file, content that does not inflate, or a file that could not be
// written; nothing is left at the output path then.
int UnpackReceivedFile(const std::wstring& packed, std::wstring& out);
