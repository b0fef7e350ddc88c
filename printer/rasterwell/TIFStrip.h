// What the strip coders of the TIFF writer share: the rows of a page as the file stores them and
// the stream they are written to.
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/vcl/Classes.h"
#include "Platform/vcl/Graphics.h"

// Bytes of a page row in the file: (width + 7) / 8.
inline size_t TiffRowBytes(const Vcl::TBitmap& page) { return (static_cast<size_t>(page.Width()) + 7) / 8; }

// Row `y` of the page with 1 = black, as a file whose white is zero stores it.
void InvertedRow(const Vcl::TBitmap& page, int y, std::vector<uint8_t>* row);

// Each writes the page's strip at the stream's position and returns its byte count.
uint32_t WriteUncompressedStrip(const Vcl::TBitmap& page, Vcl::TFileStream& file);
uint32_t WritePackBitsStrip(const Vcl::TBitmap& page, Vcl::TFileStream& file);
uint32_t WriteLzwStrip(const Vcl::TBitmap& page, Vcl::TFileStream& file);
uint32_t WriteGroup3Strip(const Vcl::TBitmap& page, Vcl::TFileStream& file);
uint32_t WriteGroup4Strip(const Vcl::TBitmap& page, Vcl::TFileStream& file);
