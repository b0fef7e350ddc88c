// Drawing a picture, apart from the decoder's own header, which declares the bitmap structures again.
#include "Platform/gdi/Drawing.h"
#include "Platform/imgkit/CxImage.h"

bool CxImage::Stretch(HDC dc, const RECT& rect, DWORD rop) const {
  std::vector<BYTE> rows;
  int width = 0, height = 0;
  if (!Rows24(&rows, &width, &height)) return false;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  return StretchDIBits(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, 0, 0, width, height,
                       rows.data(), &info, DIB_RGB_COLORS, rop) > 0;
}
