// The JPEG picture of the print processor's class library: a copy of a bitmap, written through
// libjpeg with the library's defaults (colour, 4:2:0) at the compression quality set.
#pragma once

#include <string>

#include "Platform/vcl/Graphics.h"

namespace Vcl {

class TJPEGImage {
 public:
  void Assign(const TBitmap& bitmap) { bitmap_ = bitmap; }
  // 1 to 100, 90 unless set.
  int CompressionQuality = 90;
  // Raises EInvalidGraphic with the encoder's text when it fails, EFCreateError when the file
  // cannot be made.
  void SaveToFile(const std::wstring& path) const;

 private:
  TBitmap bitmap_;
};

}  // namespace Vcl
