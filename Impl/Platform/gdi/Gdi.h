// Bitmaps and device contexts. A bitmap keeps its pixels in a cairo image surface (24-bit colour)
// and tells the depth it was made with; device-independent bitmaps (DIBs) of 1, 4, 8, 16, 24 and
// 32 bits per pixel are read from it, colour tables of up to 8 bits being the system palette.
// The display of a headless machine is 32 bits per pixel, one plane.
#pragma once

#include "Platform/kernel/WinTypes.h"

struct HGDIOBJ__;
typedef HGDIOBJ__* HGDIOBJ;
struct HBITMAP__;
typedef HBITMAP__* HBITMAP;
struct HDC__;
typedef HDC__* HDC;
struct HPALETTE__;
typedef HPALETTE__* HPALETTE;

#define BI_RGB 0u
#define DIB_RGB_COLORS 0u
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define DEFAULT_PALETTE 15

struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
};

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40, "BITMAPINFOHEADER is 40 bytes");
typedef BITMAPINFOHEADER* LPBITMAPINFOHEADER;

struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};
typedef BITMAPINFO* LPBITMAPINFO;

#pragma pack(push, 2)
struct BITMAPFILEHEADER {
  WORD bfType;
  DWORD bfSize;
  WORD bfReserved1;
  WORD bfReserved2;
  DWORD bfOffBits;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14, "BITMAPFILEHEADER is 14 bytes");

// `bits` (may be null) are rows top down, each padded to 16 bits, in the given depth.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits);
// A bitmap of the device's depth: the display's, or the bitmap selected into a memory context
// (one bit per pixel in a fresh one, as on Windows).
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// Fills a BITMAP for a bitmap handle; returns the bytes written, 0 for another object.
int GetObjectW(HGDIOBJ object, int size, LPVOID out);
// Reads rows [start, start + lines) of the DIB that `info` describes (bottom-up for a positive
// height) into bits, and for 8 bits or fewer its colour table into info->bmiColors. Returns the
// rows read, 0 on failure.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info, UINT usage);

#define SRCCOPY 0x00CC0020u

// Copies a rectangle into the bitmap selected into a memory context (SRCCOPY only), from another
// memory context's bitmap or from a context of the screen (its pixels now, other programs'
// windows included), clipped to both.
BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop);
// The same, the source rectangle scaled to the target's (smoothly).
BOOL StretchBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop);

// "DISPLAY" gives a context of the whole screen; HORZRES and VERTRES tell its size (a memory
// context's: its bitmap's).
HDC CreateDCW(LPCWSTR driver, LPCWSTR device, LPCWSTR output, const void* mode);
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
int GetDeviceCaps(HDC dc, int index);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HGDIOBJ GetStockObject(int index);
BOOL DeleteObject(HGDIOBJ object);
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
// No device here uses a palette: nothing to map, 0 entries.
UINT RealizePalette(HDC dc);
