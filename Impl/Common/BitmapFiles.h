// Device-independent descriptions of bitmaps, ".bmp" files and pixel byte orders. Rows of a DIB
// are padded to 4 bytes: ((bit count x width + 31) / 32) x 4 bytes. Colour tables exist only up
// to 8 bits per pixel.
#pragma once

#include "Platform/gdi/Gdi.h"
#include "Platform/kernel/GlobalMemory.h"

// `header` must have room for the colour entries of the bitmap's depth (up to 256). 1 on success,
// 0 when the bitmap cannot be queried.
int FillBitmapInfoFromHandle(HBITMAP bitmap, BITMAPINFOHEADER* header);
// A header of 1, 4, 8 or 24 bits per pixel for the bit count rounded up; always 1.
int FillBitmapInfo(int width, int height, int bitCount, BITMAPINFOHEADER* header);
// Writes the bitmap as `header` describes it, with the colour entries that follow the header.
int SaveBitmapToFile(const wchar_t* path, BITMAPINFOHEADER* header, HBITMAP bitmap, HDC dc);
// A zeroed movable block with the header, colour entries and pixels (the clipboard's DIB form),
// owned by the caller; null when memory runs out or the pixels cannot be read.
HGLOBAL CreatePackedDib(HBITMAP bitmap, int bitCount);
// 1 when the file was written at the display's depth, 0 otherwise.
int SaveBitmapAtScreenDepth(HBITMAP bitmap, const wchar_t* path);
// Writes rows of the given depth (rounded up to 1, 4, 8, 16 or 24) without colour entries; the
// header states the depth written. 0 on success, -1 when the file cannot be written.
int WriteRawBitmapFile(const BYTE* pixels, int width, int height, int bitCount, const wchar_t* path);
// Each whole 4-byte pixel becomes 3 bytes: its third, second and first.
void ConvertBgraToRgb(const BYTE* source, BYTE* destination, int length);
// Each whole 3-byte pixel within `length` is written reversed.
void SwapRgbBgr(const BYTE* source, BYTE* destination, int length);
