// Reading the directories of an existing TIFF file, as the writer needs them to append a page:
// the chain of directories with a summary of each.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vcl {
class TFileStream;
}

// Image format codes of DetectImageFormat.
enum { ifBmp = 100, ifTiff = 200, ifGif = 300, ifPng = 400 };

// One directory of a TIFF file.
struct TTiffImageMap {
  // The chain.
  int number = 0;  // 1 for the first directory
  uint32_t offset = 0;
  uint32_t nextFieldPosition = 0;
  uint32_t nextOffset = 0;
  // The summary.
  uint32_t width = 0;
  uint32_t length = 0;
  uint32_t bitsPerSample = 0;
  uint32_t compression = 0;
  uint32_t photometric = 0;
  uint32_t samplesPerPixel = 0;
  uint32_t rowsPerStrip = 0;
  uint32_t stripOffsets = 0;
  uint32_t stripOffsetsPosition = 0;
  uint32_t stripByteCounts = 0;
  uint32_t stripByteCountsPosition = 0;
  double xResolution = 200;
  double yResolution = 200;
  uint32_t xResolutionPosition = 0;
  uint32_t yResolutionPosition = 0;
  std::string resolutionUnit = "not assigned";  // "none", "inch" or "cm" when given
  uint32_t colourMapOffset = 0;
};

// Newest (last in the file's chain) first.
using TTiffImageMapList = std::vector<TTiffImageMap>;

// The format of the stream's first bytes: ifTiff for "II" or "MM" followed by 42 in that byte
// order (big-endian for "MM" is then in *bigEndian), ifGif for "GI", ifBmp for "BM", ifPng for
// 0x89 "P". Anything else raises Vcl::Exception "Unknown File format". Reads from the start and
// leaves the stream after the first 4 bytes.
int DetectImageFormat(Vcl::TFileStream& stream, bool* bigEndian);

// The number of directories of an existing TIFF file, with `list` filled. Raises
// Vcl::Exception "Unknown File format" for another file, "Tiff - Longint Conversion Error" for a
// 32-bit value of 2^31 or more, and "Tiff - Directory Chain Error" for a chain that leaves the
// file or comes back to a directory it passed.
int ReadTiffDirectories(const std::wstring& path, TTiffImageMapList& list);
