// TIFF pages of the print processor: a little-endian file whose every page is one directory of 17
// entries followed by one strip, uncompressed, PackBits, LZW, CCITT modified Huffman or T.6.
#pragma once

#include <string>

#include "Platform/vcl/Graphics.h"

// Kinds of TIFF page: the output format code, or that code - 20 for the appending formats.
enum {
  tkUncompressed = 200,
  tkPackBits = 201,
  tkLzw = 202,
  tkGroup3 = 203,  // CCITT modified Huffman run lengths
  tkGroup4 = 204,  // CCITT T.6
  tkPackBits2 = 205
};

// The Compression tag's value for a kind; kinds not listed are PackBits.
int TiffCompression(int kind);

// Writes the page as a new file (replacing one of the name), or with `append` after the pages of
// an existing TIFF file (a missing or empty one is begun). The resolution code is the page's
// resolution in both directions. Raises Vcl::Exception with the stream's or the directory
// reader's text (TIFCommon.h) when the file cannot be written or appended to.
void WriteTiffPage(const Vcl::TBitmap& page, const std::wstring& path, int kind, int resolution, bool append);
