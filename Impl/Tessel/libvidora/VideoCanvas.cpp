#include "Tessel/libvidora/VideoCanvas.h"

// Our Windows types stand in for the image library's own copies of them.
#include "Platform/gdi/Gdi.h"
#define _WINDOWS_
#include <FreeImage.h>

namespace {

// A picture at the canvas's depth; the caller unloads it (null when it is the given one).
FIBITMAP* AtDepth(FIBITMAP* picture, int bitsPerPixel) {
  switch (bitsPerPixel) {
    case 8: return FreeImage_ConvertTo8Bits(picture);
    case 15: return FreeImage_ConvertTo16Bits555(picture);
    case 24: return FreeImage_ConvertTo24Bits(picture);
    default: return FreeImage_ConvertTo32Bits(picture);
  }
}

unsigned StoredBits(int bitsPerPixel) { return bitsPerPixel == 15 ? 16u : static_cast<unsigned>(bitsPerPixel); }

unsigned RedMask(int bitsPerPixel) { return bitsPerPixel == 15 ? FI16_555_RED_MASK : 0u; }
unsigned GreenMask(int bitsPerPixel) { return bitsPerPixel == 15 ? FI16_555_GREEN_MASK : 0u; }
unsigned BlueMask(int bitsPerPixel) { return bitsPerPixel == 15 ? FI16_555_BLUE_MASK : 0u; }

}  // namespace

VideoCanvas::VideoCanvas(int width, int height, int bitsPerPixel)
    : bitmap_(FreeImage_Allocate(width, height, static_cast<int>(StoredBits(bitsPerPixel)), RedMask(bitsPerPixel),
                                 GreenMask(bitsPerPixel), BlueMask(bitsPerPixel))),
      width_(width),
      height_(height),
      bitsPerPixel_(bitsPerPixel) {
  const RGBQUAD black{};
  if (bitmap_) FreeImage_FillBackground(bitmap_, &black, 0);
}

VideoCanvas::~VideoCanvas() {
  if (bitmap_) FreeImage_Unload(bitmap_);
}

void VideoCanvas::PasteFrame(const uint8_t* bits, int bitsPerPixel, int pitch, int width, int height, int left,
                             int top, int targetWidth, int targetHeight) {
  if (!bitmap_ || width <= 0 || height <= 0) return;
  FIBITMAP* wrapped = FreeImage_ConvertFromRawBits(const_cast<BYTE*>(bits), width, height, pitch,
                                                   StoredBits(bitsPerPixel), RedMask(bitsPerPixel),
                                                   GreenMask(bitsPerPixel), BlueMask(bitsPerPixel), FALSE);
  if (!wrapped) return;
  FIBITMAP* sized = width == targetWidth && height == targetHeight
                        ? wrapped
                        : FreeImage_Rescale(wrapped, targetWidth, targetHeight, FILTER_BOX);
  FIBITMAP* deep = sized && StoredBits(bitsPerPixel) != FreeImage_GetBPP(bitmap_) ? AtDepth(sized, bitsPerPixel_) : nullptr;
  if (sized) FreeImage_Paste(bitmap_, deep ? deep : sized, left, top, 255);
  if (deep) FreeImage_Unload(deep);
  if (sized && sized != wrapped) FreeImage_Unload(sized);
  FreeImage_Unload(wrapped);
}

void VideoCanvas::WriteTo(uint8_t* bits, int pitch) const {
  if (!bitmap_) return;
  FreeImage_ConvertToRawBits(bits, bitmap_, pitch, StoredBits(bitsPerPixel_), RedMask(bitsPerPixel_),
                             GreenMask(bitsPerPixel_), BlueMask(bitsPerPixel_), FALSE);
}
