// A window's standard scroll bars kept as data: range, page and position of each bar. A bar shows
// (WS_HSCROLL or WS_VSCROLL in the window's style) while its range is larger than its page.
#pragma once

#include "Platform/user/UserTypes.h"

#define SB_HORZ 0
#define SB_VERT 1

#define SIF_RANGE 0x0001u
#define SIF_PAGE 0x0002u
#define SIF_POS 0x0004u
#define SIF_DISABLENOSCROLL 0x0008u
#define SIF_TRACKPOS 0x0010u
#define SIF_ALL (SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS)

struct SCROLLINFO {
  UINT cbSize;
  UINT fMask;
  int nMin;
  int nMax;
  UINT nPage;
  int nPos;
  int nTrackPos;
};
typedef SCROLLINFO* LPSCROLLINFO;
typedef const SCROLLINFO* LPCSCROLLINFO;

// Sets the fields the mask names; the position is kept within nMin .. nMax - nPage + 1. Returns
// the bar's position; 0 for a window that is not one or a bar other than SB_HORZ and SB_VERT.
int SetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL redraw);
BOOL GetScrollInfo(HWND window, int bar, LPSCROLLINFO info);
int GetScrollPos(HWND window, int bar);
