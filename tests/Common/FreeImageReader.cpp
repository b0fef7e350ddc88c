#include "FreeImageReader.h"

#include <FreeImage.h>

namespace {
FIBITMAP* Image(void* image) { return static_cast<FIBITMAP*>(image); }
}  // namespace

// The format is found from the file's first bytes.
FreeImageReader::FreeImageReader(const std::string& path)
    : image_(FreeImage_Load(FreeImage_GetFileType(path.c_str(), 0), path.c_str(), 0)) {}

FreeImageReader::~FreeImageReader() {
  if (image_) FreeImage_Unload(Image(image_));
}

unsigned FreeImageReader::Width() const { return FreeImage_GetWidth(Image(image_)); }
unsigned FreeImageReader::Height() const { return FreeImage_GetHeight(Image(image_)); }
unsigned FreeImageReader::BitsPerPixel() const { return FreeImage_GetBPP(Image(image_)); }

std::vector<int> FreeImageReader::Colour(unsigned x, unsigned yFromTop) const {
  RGBQUAD q{};
  const unsigned y = Height() - 1 - yFromTop;
  BYTE index = 0;
  // Pictures of 8 bits or fewer give their pixels as palette entries.
  if (FreeImage_GetBPP(Image(image_)) <= 8 && FreeImage_GetPixelIndex(Image(image_), x, y, &index)) {
    q = FreeImage_GetPalette(Image(image_))[index];
  } else {
    FreeImage_GetPixelColor(Image(image_), x, y, &q);
  }
  return {q.rgbRed, q.rgbGreen, q.rgbBlue};
}
