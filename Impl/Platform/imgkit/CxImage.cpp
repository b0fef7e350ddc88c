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

bool CxImage::Save(const wchar_t* path, DWORD format) {
  const FREE_IMAGE_FORMAT kind = SaveFormat(format);
  if (!image_ || !path || kind == FIF_UNKNOWN) return false;
  const int flags = kind == FIF_JPEG ? jpegQuality_ : 0;
  return FreeImage_Save(kind, Bitmap(image_), Platform::WideToUtf8(path).c_str(), flags) != 0;
}
