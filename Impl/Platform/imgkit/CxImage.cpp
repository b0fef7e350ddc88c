#include "Platform/imgkit/CxImage.h"

#include <FreeImage.h>

#include "Platform/kernel/CodePages.h"

namespace {

FIBITMAP* Bitmap(void* image) { return static_cast<FIBITMAP*>(image); }

FREE_IMAGE_FORMAT SaveFormat(DWORD format) {
  switch (format) {
    case CXIMAGE_FORMAT_BMP: return FIF_BMP;
    case CXIMAGE_FORMAT_GIF: return FIF_GIF;
    case CXIMAGE_FORMAT_JPG: return FIF_JPEG;
    case CXIMAGE_FORMAT_PNG: return FIF_PNG;
    case CXIMAGE_FORMAT_TIF: return FIF_TIFF;
    default: return FIF_UNKNOWN;
  }
}

}  // namespace

CxImage::CxImage(const wchar_t* path, DWORD format) { Load(path, format); }

CxImage::~CxImage() { Unload(); }

void CxImage::Unload() {
  if (image_) FreeImage_Unload(Bitmap(image_));
  image_ = nullptr;
}

bool CxImage::Load(const wchar_t* path, DWORD format) {
  Unload();
  if (!path) return false;
  const std::string file = Platform::WideToUtf8(path);
  FREE_IMAGE_FORMAT kind = SaveFormat(format);
  if (kind == FIF_UNKNOWN) kind = FreeImage_GetFileType(file.c_str(), 0);
  if (kind == FIF_TIFF) return LoadTiff(file);
  frames_ = 0;
  if (kind == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(kind)) return false;
  image_ = FreeImage_Load(kind, file.c_str(), 0);
  return image_ != nullptr;
}

DWORD CxImage::GetWidth() const { return image_ ? FreeImage_GetWidth(Bitmap(image_)) : 0; }

DWORD CxImage::GetHeight() const { return image_ ? FreeImage_GetHeight(Bitmap(image_)) : 0; }

WORD CxImage::GetBpp() const { return image_ ? static_cast<WORD>(FreeImage_GetBPP(Bitmap(image_))) : 0; }

bool CxImage::IsGrayScale() const {
  if (!image_) return false;
  const FREE_IMAGE_COLOR_TYPE type = FreeImage_GetColorType(Bitmap(image_));
  return type == FIC_MINISBLACK || type == FIC_MINISWHITE;
}

bool CxImage::IncreaseBpp(DWORD bits) {
  if (!image_ || bits != 24) return false;
  if (GetBpp() == 24) return true;
  FIBITMAP* raised = FreeImage_ConvertTo24Bits(Bitmap(image_));
  if (!raised) return false;
  Unload();
  image_ = raised;
  return true;
}

bool CxImage::Copy(const CxImage& source, bool, bool, bool) {
  if (&source == this || !source.image_) return false;
  FIBITMAP* copy = FreeImage_Clone(Bitmap(source.image_));
  if (!copy) return false;
  Unload();
  image_ = copy;
  frame_ = source.frame_;
  frames_ = source.frames_;
  return true;
}

bool CxImage::Save(const wchar_t* path, DWORD format) {
  const FREE_IMAGE_FORMAT kind = SaveFormat(format);
  if (!image_ || !path || kind == FIF_UNKNOWN) return false;
  const int flags = kind == FIF_JPEG ? jpegQuality_ : 0;
  return FreeImage_Save(kind, Bitmap(image_), Platform::WideToUtf8(path).c_str(), flags) != 0;
}

bool CxImage::Decode(const BYTE* data, DWORD size, DWORD format) {
  Unload();
  if (!data || size == 0) return false;
  FIMEMORY* memory = FreeImage_OpenMemory(const_cast<BYTE*>(data), size);
  if (!memory) return false;
  FREE_IMAGE_FORMAT kind = SaveFormat(format);
  if (kind == FIF_UNKNOWN) kind = FreeImage_GetFileTypeFromMemory(memory, static_cast<int>(size));
  if (kind != FIF_UNKNOWN && FreeImage_FIFSupportsReading(kind)) image_ = FreeImage_LoadFromMemory(kind, memory, 0);
  FreeImage_CloseMemory(memory);
  return image_ != nullptr;
}

bool CxImage::CreateFromArray(const BYTE* bits, DWORD width, DWORD height, DWORD bitsPerPixel, DWORD rowBytes,
                              bool flipImage) {
  Unload();
  const bool depth = bitsPerPixel == 8 || bitsPerPixel == 16 || bitsPerPixel == 24 || bitsPerPixel == 32;
  if (!bits || width == 0 || height == 0 || !depth || rowBytes < (width * bitsPerPixel + 7) / 8) return false;
  const bool fiveFiveFive = bitsPerPixel == 16;
  image_ = FreeImage_ConvertFromRawBits(const_cast<BYTE*>(bits), static_cast<int>(width), static_cast<int>(height),
                                        static_cast<int>(rowBytes), bitsPerPixel,
                                        fiveFiveFive ? FI16_555_RED_MASK : FI_RGBA_RED_MASK,
                                        fiveFiveFive ? FI16_555_GREEN_MASK : FI_RGBA_GREEN_MASK,
                                        fiveFiveFive ? FI16_555_BLUE_MASK : FI_RGBA_BLUE_MASK, flipImage ? TRUE : FALSE);
  return image_ != nullptr;
}

bool CxImage::Rows24(std::vector<BYTE>* rows, int* width, int* height) const {
  if (!image_) return false;
  FIBITMAP* raised = FreeImage_ConvertTo24Bits(Bitmap(image_));
  if (!raised) return false;
  *width = static_cast<int>(FreeImage_GetWidth(raised));
  *height = static_cast<int>(FreeImage_GetHeight(raised));
  // FreeImage keeps its rows bottom-up, padded to 4 bytes, blue first: a DIB's rows.
  const BYTE* bits = FreeImage_GetBits(raised);
  rows->assign(bits, bits + static_cast<size_t>(FreeImage_GetPitch(raised)) * *height);
  FreeImage_Unload(raised);
  return true;
}
