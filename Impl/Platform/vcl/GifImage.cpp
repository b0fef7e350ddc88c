#include "Platform/vcl/GifImage.h"

#include <gif_lib.h>

#include <vector>

#include "Platform/kernel/CodePages.h"
#include "Platform/vcl/SysUtils.h"

namespace Vcl {
namespace {

[[noreturn]] void Fail(int code) {
  const char* text = GifErrorString(code);
  throw EInvalidGraphic(L"GIF error: " + Platform::Utf8ToWide(text ? text : "unknown"));
}

// Writes the screen, the image and its rows; the error code of the first step that fails, else 0.
int WriteImage(GifFileType* gif, const TBitmap& bitmap, ColorMapObject* colours) {
  const int width = bitmap.Width(), height = bitmap.Height();
  if (EGifPutScreenDesc(gif, width, height, 1, 1, colours) == GIF_ERROR) return gif->Error;
  if (EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_ERROR) return gif->Error;
  std::vector<GifPixelType> line(static_cast<size_t>(width));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) line[static_cast<size_t>(x)] = bitmap.IsWhite(x, y) ? 1 : 0;
    if (EGifPutLine(gif, line.data(), width) == GIF_ERROR) return gif->Error;
  }
  return 0;
}

}  // namespace

void TGIFImage::SaveToFile(const std::wstring& path) const {
  if (bitmap_.Width() <= 0 || bitmap_.Height() <= 0) throw EInvalidGraphic(L"GIF error: the picture is empty");
  const std::vector<RGBQUAD>& palette = bitmap_.Palette();
  const GifColorType entries[2] = {{palette[0].rgbRed, palette[0].rgbGreen, palette[0].rgbBlue},
                                   {palette[1].rgbRed, palette[1].rgbGreen, palette[1].rgbBlue}};
  int error = 0;
  GifFileType* gif = EGifOpenFileName(Platform::WideToUtf8(path).c_str(), false, &error);
  if (!gif) Fail(error);
  ColorMapObject* colours = GifMakeMapObject(2, entries);
  error = colours ? WriteImage(gif, bitmap_, colours) : E_GIF_ERR_NOT_ENOUGH_MEM;
  GifFreeMapObject(colours);
  int closeError = 0;
  if (EGifCloseFile(gif, &closeError) == GIF_ERROR && error == 0) error = closeError;
  if (error) Fail(error);
}

}  // namespace Vcl
