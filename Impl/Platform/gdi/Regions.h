// Regions: sets of pixels given in logical coordinates, made of rectangles and rounded
// rectangles, as window shapes need them. A region is a GDI object (DeleteObject).
#pragma once

#include "Platform/kernel/WinTypes.h"

struct HRGN__;
typedef HRGN__* HRGN;

// What region calls answer: the kind of region, or RGN_ERROR for a bad handle or argument.
#define RGN_ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3

#define RGN_OR 2
#define RGN_DIFF 4
#define RGN_COPY 5
#define RDH_RECTANGLES 1

struct RGNDATAHEADER {
  DWORD dwSize;
  DWORD iType;
  DWORD nCount;
  DWORD nRgnSize;
  RECT rcBound;
};

// The header, then nCount rectangles, top to bottom.
struct RGNDATA {
  RGNDATAHEADER rdh;
  char Buffer[1];
};
typedef RGNDATA* LPRGNDATA;

// Right and bottom are outside the region.
HRGN CreateRectRgn(int left, int top, int right, int bottom);
// A rectangle whose corners are quarters of an ellipse of the given width and height; the
// outline runs through the centres of its pixels, so even a 2 by 2 ellipse takes the corner pixels.
// Its right and bottom edges lie one pixel inside the rectangle given (callers add one).
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
#define ALTERNATE 1
#define WINDING 2

// The pixels whose centres lie inside the polygon, by the even-odd (ALTERNATE) or the non-zero
// (WINDING) rule; null for fewer than three points or another mode.
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
// RGN_COPY (dest becomes src1; src2 unused), RGN_OR (the pixels of either) and RGN_DIFF (the
// pixels of src1 not in src2).
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode);
int GetRgnBox(HRGN region, LPRECT rect);
BOOL PtInRegion(HRGN region, int x, int y);
// With a null `data`: the bytes needed. Else `size` when it was enough, 0 when not.
DWORD GetRegionData(HRGN region, DWORD size, LPRGNDATA data);
