// The written pictures read back by libraries that share no code with the writers: libtiff,
// libjpeg and libpng (FreeImage is read through tests/Common/FreeImageReader.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/vcl/Graphics.h"

namespace TestImages {

// A page as black (true) and white pixels, top row first.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::vector<bool>> black;
  bool operator==(const Pixels& other) const {
    return width == other.width && height == other.height && black == other.black;
  }
};

Pixels PixelsOf(const Vcl::TBitmap& page);

// Page `directory` (0 the first) of a TIFF file through libtiff; `error` gets libtiff's complaint
// when it cannot be read.
bool ReadTiff(const std::string& path, int directory, Pixels* out, std::string* error);
int TiffDirectories(const std::string& path);

struct Jpeg {
  int width = 0;
  int height = 0;
  int components = 0;
  std::vector<uint16_t> luminanceTable;  // the 64 values of quantisation table 0, in natural order
};
bool ReadJpeg(const std::string& path, Jpeg* out);

struct Png {
  int width = 0;
  int height = 0;
  int bitDepth = 0;
  int colourType = 0;
  std::vector<uint8_t> rgb;  // rows top first
  std::vector<std::pair<std::string, std::string>> texts;
};
bool ReadPng(const std::string& path, Png* out);

std::string ReadBytes(const std::string& path);
uint32_t U32At(const std::string& bytes, size_t at);
uint16_t U16At(const std::string& bytes, size_t at);

}  // namespace TestImages
