// Drawing on device contexts: pens, brushes, fills, lines, rectangles, text, clipping and
// stretching device-independent bitmaps, on the bitmap selected into a memory context. Coordinates
// are logical; the viewport origin moves them on the device. Lines are one pixel wide and leave
// out their last pixel; rectangles leave out their right column and bottom row, as on Windows.
#pragma once

#include "Platform/gdi/Gdi.h"
#include "Platform/gdi/Regions.h"

struct HPEN__;
typedef HPEN__* HPEN;
struct HBRUSH__;
typedef HBRUSH__* HBRUSH;

#define CLR_INVALID 0xFFFFFFFFu
#define PS_SOLID 0
#define PS_NULL 5
#define TRANSPARENT 1
#define OPAQUE 2
#define COLORONCOLOR 3
#define HALFTONE 4

HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);

int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush);
BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous);
BOOL LineTo(HDC dc, int x, int y);
// Outlined with the selected pen, filled with the selected brush.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);

COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF SetBkColor(HDC dc, COLORREF color);
int SetBkMode(HDC dc, int mode);
// The text's top left at (x, y) in the selected font.
BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int length);
BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int length, SIZE* size);

// Narrows the clipping area to the rectangle (logical coordinates).
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
// The region (device coordinates) becomes the clipping area; null removes the clipping.
int SelectClipRgn(HDC dc, HRGN region);
BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous);
int SetStretchBltMode(HDC dc, int mode);
// `bits` are rows padded to 4 bytes, bottom-up for a positive height; the source rectangle's y
// counts from the bottom row then. Returns the rows drawn, 0 on failure.
int StretchDIBits(HDC dc, int x, int y, int width, int height, int sourceX, int sourceY, int sourceWidth,
                  int sourceHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
