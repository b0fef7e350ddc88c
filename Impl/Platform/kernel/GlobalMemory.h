// Global memory blocks, the form in which the clipboard and the DIB helpers hand memory over. A
// block's handle is a kernel handle; locking gives its address (blocks never move here).
#pragma once

#include "Platform/kernel/WinTypes.h"

typedef HANDLE HGLOBAL;

#define GMEM_FIXED 0x0000u
#define GMEM_MOVEABLE 0x0002u
#define GMEM_ZEROINIT 0x0040u
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

// Null (last error 8) when the memory cannot be had.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
LPVOID GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
SIZE_T GlobalSize(HGLOBAL block);
// Null on success, the block itself when it is not one.
HGLOBAL GlobalFree(HGLOBAL block);
