#include "printer/rasterwell/JPGImage.h"

#include <algorithm>

#include "Platform/user/Dialogs.h"
#include "Platform/user/UserTypes.h"
#include "Platform/vcl/Jpeg.h"
#include "Platform/vcl/SysUtils.h"

int JpegQualityOf(int quality) { return std::clamp(quality, 25, 90); }

void SaveJpegFile(const Vcl::TBitmap& page, const std::wstring& path, int quality) {
  Vcl::TJPEGImage image;
  image.Assign(page);
  image.CompressionQuality = JpegQualityOf(quality);
  try {
    image.SaveToFile(path);
  } catch (const Vcl::EInvalidGraphic& error) {
    MessageBoxW(nullptr, error.Message().c_str(), L"Rasterwell", MB_OK | MB_ICONERROR);
  }
}
