// Drawing on device contexts: pens, brushes, fills, lines, rectangles, text, clipping and
// stretching device-independent bitmaps, on the bitmap selected into a memory context or on the
// screen (a screen context: what it draws shows on the screen until drawn over again).
// Coordinates are logical; the viewport origin moves them on the device. Lines leave out their
// last pixel and rectangles their right column and bottom row, as on Windows; a pen wider than one
// pixel is centred on the line. Pens and brushes fill through the context's mix mode (SetROP2).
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

#define R2_BLACK 1
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_COPYPEN 13
#define R2_MERGEPEN 15
#define R2_WHITE 16

HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
// A brush that tiles a copy of the bitmap, its top left at the context's brush origin.
HBRUSH CreatePatternBrush(HBITMAP bitmap);
// The brush origin, in device coordinates; gives the previous one.
BOOL SetBrushOrgEx(HDC dc, int x, int y, LPPOINT previous);
// How pens and brushes mix with what is there (R2_*); gives the previous mode, 0 for a bad one.
int SetROP2(HDC dc, int mode);
int GetROP2(HDC dc);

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
