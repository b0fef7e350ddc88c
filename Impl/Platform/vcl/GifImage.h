// The GIF picture of the print processor's class library: a copy of a bitmap written through
// giflib with its defaults, one image of two colours (the bitmap's palette).
#pragma once

#include <string>

#include "Platform/vcl/Graphics.h"

namespace Vcl {

class TGIFImage {
 public:
  void Assign(const TBitmap& bitmap) { bitmap_ = bitmap; }
  // Raises EInvalidGraphic with the encoder's text when the file cannot be written.
  void SaveToFile(const std::wstring& path) const;

 private:
  TBitmap bitmap_;
};

}  // namespace Vcl
