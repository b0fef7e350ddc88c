#include "FreeImageReader.h"

#include <FreeImage.h>

namespace {
FIBITMAP* Image(void* image) { return static_cast<FIBITMAP*>(image); }
}  // namespace

FreeImageReader::FreeImageReader(const std::string& path) : image_(FreeImage_Load(FIF_BMP, path.c_str(), 0)) {}

FreeImageReader::~FreeImageReader() {
  if (image_) FreeImage_Unload(Image(image_));
}

unsigned FreeImageReader::Width() const { return FreeImage_GetWidth(Image(image_)); }
unsigned FreeImageReader::Height() const { return FreeImage_GetHeight(Image(image_)); }
unsigned FreeImageReader::BitsPerPixel() const { return FreeImage_GetBPP(Image(image_)); }

std::vector<int> FreeImageReader::Colour(unsigned x, unsigned yFromTop) const {
  RGBQUAD q{};
  FreeImage_GetPixelColor(Image(image_), x, Height() - 1 - yFromTop, &q);
  return {q.rgbRed, q.rgbGreen, q.rgbBlue};
}
