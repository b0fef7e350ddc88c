// What a device context shows at one point, as the screen tools' tests read it.
#pragma once

#include "Platform/gdi/Drawing.h"
#include "Platform/user/User.h"

inline COLORREF DcPixel(HDC dc, int x, int y) {
  HDC probe = CreateCompatibleDC(dc);
  HBITMAP pixel = CreateCompatibleBitmap(dc, 1, 1);
  HGDIOBJ previous = SelectObject(probe, reinterpret_cast<HGDIOBJ>(pixel));
  BitBlt(probe, 0, 0, 1, 1, dc, x, y, SRCCOPY);
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 1, 1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  DWORD bgr = 0;
  GetDIBits(probe, pixel, 0, 1, &bgr, &info, DIB_RGB_COLORS);
  SelectObject(probe, previous);
  DeleteObject(reinterpret_cast<HGDIOBJ>(pixel));
  DeleteDC(probe);
  return RGB(bgr >> 16 & 0xff, bgr >> 8 & 0xff, bgr & 0xff);
}
