// Monochrome PCX pages, and DCX files that hold the PCX files of every page of a job behind a
// table of 1024 page offsets.
#pragma once

#include <cstdint>
#include <string>

#include "Platform/vcl/Graphics.h"

// Writes one PCX file (created or replaced): the 128-byte header, the run-length coded rows and,
// when every row was written, the byte 12 and a 256-entry colour map. Raises a stream exception
// when the file cannot be created.
void WritePcxFile(const std::wstring& path, const Vcl::TBitmap& page);

// Creates (or replaces) a DCX file: its magic number and 1024 free page slots.
void CreateDcxFile(const std::wstring& path);
// Appends the whole source file to the target, in blocks of 20 000 bytes; the target's size before.
uint32_t AppendFileData(const std::wstring& target, const std::wstring& source);
// Puts the page offset in the first free slot; false when all 1024 are taken.
bool AddDcxPage(const std::wstring& path, uint32_t offset);
