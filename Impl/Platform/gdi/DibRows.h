// Pixels of DIB and bitmap rows in every depth, converted to and from 0x00RRGGBB colours.
#pragma once

#include <vector>

#include "Platform/gdi/Gdi.h"

namespace Platform {

bool IsDibDepth(int bitCount);
// The system palette of a depth of 8 bits or fewer: black and white; the 16 standard colours; a
// 6x6x6 colour cube and 40 greys.
const std::vector<RGBQUAD>& SystemPalette(int bitCount);
uint32_t ReadPixel(const BYTE* row, int x, int bitCount);
void WritePixel(BYTE* row, int x, int bitCount, uint32_t rgb);
// A bitmap's pixels as 32-bit BGRA rows from the top, width × height × 4 bytes; empty when the
// handle is no bitmap or has no pixels.
std::vector<BYTE> BitmapBgraRows(HBITMAP bitmap, int* width, int* height);

}  // namespace Platform
