// The picture class of the outside image library: a picture loaded from a file (format found from
// its contents), its size and depth, raised to 24 bits per pixel, saved in a format with a JPEG
// quality. A TIFF file holds pages: the frame chosen before loading is the page loaded, and the
// load tells how many there are. The pixels stay inside; the header names no type of the decoder underneath. A picture is also
// made from encoded bytes or raw rows, and drawn stretched on a device context.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/kernel/WinTypes.h"

// The decoder's own header declares the bitmap structures again, so gdi's are not included here.
struct HDC__;
typedef HDC__* HDC;

enum { CXIMAGE_FORMAT_UNKNOWN = 0, CXIMAGE_FORMAT_BMP = 1, CXIMAGE_FORMAT_GIF = 2, CXIMAGE_FORMAT_JPG = 3,
       CXIMAGE_FORMAT_PNG = 4, CXIMAGE_FORMAT_TIF = 6 };

class CxImage {
 public:
  // A picture whose header names more pixels than this is refused before its pixels are
  // allocated, as is one whose format does not name its size before them.
  static constexpr uint64_t kLargestPixels = uint64_t(1) << 27;

  CxImage() = default;
  // Loads the file; with CXIMAGE_FORMAT_UNKNOWN the format is found from the file's contents.
  CxImage(const wchar_t* path, DWORD format);
  ~CxImage();
  CxImage(const CxImage&) = delete;
  CxImage& operator=(const CxImage&) = delete;

  bool Load(const wchar_t* path, DWORD format);
  // Drops the picture; IsValid is false afterwards.
  void Destroy() { Unload(); }
  // The page the next Load of a TIFF file reads (0 the first), and the number of pages the last
  // Load found (0 when it read no TIFF file).
  void SetFrame(long frame) { frame_ = frame; }
  long GetFrame() const { return frame_; }
  long GetNumFrames() const { return frames_; }
  // This picture becomes a copy of the other's (its pixels; this library keeps no selection or
  // separate alpha); false when the other holds none.
  bool Copy(const CxImage& source, bool copyPixels = true, bool copySelection = true, bool copyAlpha = true);
  // A picture from encoded bytes in memory; CXIMAGE_FORMAT_UNKNOWN finds the format from them.
  bool Decode(const BYTE* data, DWORD size, DWORD format);
  // A picture from raw rows of `rowBytes` each (bottom row first unless flipped), 8, 16 (5-5-5),
  // 24 or 32 bits per pixel; the caller's buffer holds rowBytes × height bytes.
  bool CreateFromArray(const BYTE* bits, DWORD width, DWORD height, DWORD bitsPerPixel, DWORD rowBytes,
                       bool flipImage);
  // Draws the picture stretched into the rectangle of the context (SRCCOPY only).
  bool Stretch(HDC dc, const RECT& rect, DWORD rop = 0x00CC0020u) const;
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
  bool LoadTiff(const std::string& file);
  // The picture as 24-bit rows, bottom row first, each padded to 4 bytes; false without one.
  bool Rows24(std::vector<BYTE>* rows, int* width, int* height) const;

  void* image_ = nullptr;
  BYTE jpegQuality_ = 90;
  long frame_ = 0;
  long frames_ = 0;
};
