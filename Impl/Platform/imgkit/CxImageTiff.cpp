// TIFF files through libtiff: every page of a multi-page file, any photometric kind and
// compression the library reads, as 24-bit pixels.
#include <FreeImage.h>
#include <tiffio.h>

#include <cstdarg>
#include <cstring>
#include <vector>

#include "Platform/imgkit/CxImage.h"

namespace {

// A broken file is an answer (no picture), not a message on standard error.
int Quiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

TIFF* OpenQuietly(const std::string& file) {
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (!options) return nullptr;
  TIFFOpenOptionsSetErrorHandlerExtR(options, &Quiet, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options, &Quiet, nullptr);
  TIFF* tiff = TIFFOpenExt(file.c_str(), "r", options);
  TIFFOpenOptionsFree(options);
  return tiff;
}

// The current page as a 24-bit bitmap, rows bottom-up as FreeImage keeps them.
FIBITMAP* ReadPage(TIFF* tiff) {
  uint32_t width = 0, height = 0;
  TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
  if (width == 0 || height == 0 || uint64_t(width) * height > CxImage::kLargestPixels) return nullptr;
  std::vector<uint32_t> raster(size_t(width) * height);
  if (!TIFFReadRGBAImageOriented(tiff, width, height, raster.data(), ORIENTATION_BOTLEFT, 0)) return nullptr;
  FIBITMAP* page = FreeImage_Allocate(static_cast<int>(width), static_cast<int>(height), 24);
  if (!page) return nullptr;
  for (uint32_t y = 0; y < height; ++y) {
    BYTE* row = FreeImage_GetScanLine(page, static_cast<int>(y));
    const uint32_t* from = &raster[size_t(y) * width];
    for (uint32_t x = 0; x < width; ++x) {
      row[x * 3 + FI_RGBA_RED] = static_cast<BYTE>(TIFFGetR(from[x]));
      row[x * 3 + FI_RGBA_GREEN] = static_cast<BYTE>(TIFFGetG(from[x]));
      row[x * 3 + FI_RGBA_BLUE] = static_cast<BYTE>(TIFFGetB(from[x]));
    }
  }
  return page;
}

}  // namespace

bool CxImage::LoadTiff(const std::string& file) {
  frames_ = 0;
  TIFF* tiff = OpenQuietly(file);
  if (!tiff) return false;
  frames_ = static_cast<long>(TIFFNumberOfDirectories(tiff));
  if (frame_ >= 0 && frame_ < frames_ && TIFFSetDirectory(tiff, static_cast<tdir_t>(frame_))) {
    image_ = ReadPage(tiff);
  }
  TIFFClose(tiff);
  return image_ != nullptr;
}
