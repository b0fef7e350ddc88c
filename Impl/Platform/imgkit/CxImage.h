// The picture class of the outside image library: a picture loaded from a file (format found from
// its contents), its size and depth, raised to 24 bits per pixel, saved in a format with a JPEG
// quality. The pixels stay inside; the header names no type of the decoder underneath.
#pragma once

#include "Platform/kernel/WinTypes.h"

enum { CXIMAGE_FORMAT_UNKNOWN = 0, CXIMAGE_FORMAT_BMP = 1, CXIMAGE_FORMAT_GIF = 2, CXIMAGE_FORMAT_JPG = 3,
       CXIMAGE_FORMAT_PNG = 4 };

class CxImage {
 public:
  CxImage() = default;
  // Loads the file; with CXIMAGE_FORMAT_UNKNOWN the format is found from the file's contents.
  CxImage(const wchar_t* path, DWORD format);
  ~CxImage();
  CxImage(const CxImage&) = delete;
  CxImage& operator=(const CxImage&) = delete;

  bool Load(const wchar_t* path, DWORD format);
  bool IsValid() const { return image_ != nullptr; }
  DWORD GetWidth() const;
  DWORD GetHeight() const;
  WORD GetBpp() const;
  // A palette picture whose entries are all grey, or an 8-bit picture without a colour palette.
  bool IsGrayScale() const;
  // Raises the depth to `bits` (only 24 is done); false when the picture cannot be converted.
  bool IncreaseBpp(DWORD bits);
  // 1 to 100; read by a save as JPEG.
  void SetJpegQuality(BYTE quality) { jpegQuality_ = quality; }
  BYTE GetJpegQuality() const { return jpegQuality_; }
  bool Save(const wchar_t* path, DWORD format);

 private:
  void Unload();

  void* image_ = nullptr;
  BYTE jpegQuality_ = 90;
};
