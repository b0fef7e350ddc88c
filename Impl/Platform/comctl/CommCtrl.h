// The common controls the programs use: the report-style list view ("SysListView32"), the
// progress bar ("msctls_progress32": a track filled as far as its position stands in its range,
// on the theme's primary colour) and image lists, with the bitmap loader that fills them. The list view keeps its rows, columns, selection
// and image lists and answers the list-view messages; it paints itself on the client's theme
// (header, rows with their small icons, the selection, a vertical scroll bar) and is used by mouse
// and keys: a click selects a row, Ctrl-click toggles one, Shift-click selects the range from the
// last clicked row, the arrows, Home, End and the page keys move (with Shift extending), Ctrl+A
// selects every row; a click in its header row notifies the parent (LVN_COLUMNCLICK).
#pragma once

#include "Platform/gdi/Gdi.h"
#include "Platform/user/UserTypes.h"

struct INITCOMMONCONTROLSEX {
  DWORD dwSize;
  DWORD dwICC;
};
#define ICC_LISTVIEW_CLASSES 0x00000001u
#define ICC_PROGRESS_CLASS 0x00000020u
#define ICC_WIN95_CLASSES 0x000000FFu
// Registers the classes named in dwICC; TRUE when they exist afterwards.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* controls);

#define PROGRESS_CLASSW L"msctls_progress32"
// The position (clamped to the range) and the range; each answers the previous value.
#define PBM_SETPOS 0x0402u
#define PBM_SETRANGE32 0x0406u
#define PBM_GETPOS 0x0408u

#define WC_LISTVIEWW L"SysListView32"
#define WS_EX_CLIENTEDGE 0x00000200u
#define LVS_REPORT 0x0001u
#define LVS_SINGLESEL 0x0004u
#define LVS_SHOWSELALWAYS 0x0008u
#define LVS_ALIGNLEFT 0x0800u
#define LVS_SHAREIMAGELISTS 0x0040u

#define LVM_FIRST 0x1000u
#define LVM_GETIMAGELIST (LVM_FIRST + 2)
#define LVM_SETIMAGELIST (LVM_FIRST + 3)
#define LVM_GETITEMCOUNT (LVM_FIRST + 4)
#define LVM_DELETEALLITEMS (LVM_FIRST + 9)
#define LVM_GETNEXTITEM (LVM_FIRST + 12)
#define LVM_ENSUREVISIBLE (LVM_FIRST + 19)
#define LVM_GETTOPINDEX (LVM_FIRST + 39)
#define LVM_SETITEMSTATE (LVM_FIRST + 43)
#define LVM_GETITEMSTATE (LVM_FIRST + 44)
#define LVM_SORTITEMS (LVM_FIRST + 48)
#define LVM_GETSELECTEDCOUNT (LVM_FIRST + 50)
#define LVM_GETITEMW (LVM_FIRST + 75)
#define LVM_SETITEMW (LVM_FIRST + 76)
#define LVM_INSERTITEMW (LVM_FIRST + 77)
#define LVM_FINDITEMW (LVM_FIRST + 83)
#define LVM_INSERTCOLUMNW (LVM_FIRST + 97)
#define LVM_GETITEMTEXTW (LVM_FIRST + 115)
#define LVM_SETITEMTEXTW (LVM_FIRST + 116)
#define LVM_SETINFOTIP (LVM_FIRST + 173)

#define LVIF_TEXT 0x0001u
#define LVIF_IMAGE 0x0002u
#define LVIF_PARAM 0x0004u
#define LVIF_STATE 0x0008u
#define LVIS_FOCUSED 0x0001u
#define LVIS_SELECTED 0x0002u
#define LVNI_ALL 0x0000u
#define LVNI_FOCUSED 0x0001u
#define LVNI_SELECTED 0x0002u
#define LVFI_PARAM 0x0001u
#define LVSIL_NORMAL 0
#define LVSIL_SMALL 1
#define LVCF_WIDTH 0x0002u
#define LVCF_FMT 0x0001u
#define LVCF_TEXT 0x0004u
#define LVCFMT_LEFT 0
#define LVCFMT_RIGHT 1
#define LVCFMT_CENTER 2

#define LVN_FIRST (0U - 100U)
#define LVN_COLUMNCLICK (LVN_FIRST - 8)

// The height of the header row of a report view, where clicks choose a column, and of each row
// below it; the width of the vertical scroll bar.
#define LISTVIEW_HEADER_HEIGHT 20
#define LISTVIEW_ROW_HEIGHT 20
#define LISTVIEW_SCROLLBAR_WIDTH 12

struct LVITEMW {
  UINT mask;
  int iItem;
  int iSubItem;
  UINT state;
  UINT stateMask;
  LPWSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
  int iIndent;
};

struct LVCOLUMNW {
  UINT mask;
  int fmt;
  int cx;
  LPWSTR pszText;
  int cchTextMax;
  int iSubItem;
};

struct LVFINDINFOW {
  UINT flags;
  LPCWSTR psz;
  LPARAM lParam;
  POINT pt;
  UINT vkDirection;
};

struct LVSETINFOTIP {
  UINT cbSize;
  DWORD dwFlags;
  LPWSTR pszText;
  int iItem;
  int iSubItem;
};

struct NMLISTVIEW {
  NMHDR hdr;
  int iItem;
  int iSubItem;
  UINT uNewState;
  UINT uOldState;
  UINT uChanged;
  POINT ptAction;
  LPARAM lParam;
};

// Orders two rows by their item data: negative when the first comes first.
typedef int(CALLBACK* PFNLVCOMPARE)(LPARAM first, LPARAM second, LPARAM sortParam);

// Image lists: equally sized images added from bitmaps cut into tiles of the image size, the
// pixels of the mask colour transparent.
struct HIMAGELIST__;
typedef HIMAGELIST__* HIMAGELIST;
#define ILC_MASK 0x0001u
#define ILC_COLOR32 0x0020u
#define CLR_NONE 0xFFFFFFFFu

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
// Adds the bitmap's tiles, pixels of `mask` becoming transparent; the first new index or -1.
int ImageList_AddMasked(HIMAGELIST list, HBITMAP bitmap, COLORREF mask);
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);

// The bitmap loader of the window system: a BMP resource (type RT_BITMAP) of a module, uncompressed
// with 24 or 32 bits per pixel, or else a PNG resource ("png") of the name, laid on white. Shared bitmaps (LR_SHARED) are kept for the module and name and
// returned again; the others belong to the caller. An icon (IMAGE_ICON) is the picture resource
// "<name>_<cx>", else "<name>" (WindowIcon.h), which what shows it scales; the caller's to destroy.
// A cursor (IMAGE_CURSOR) is the module's cursor resource (Cursor.h), the caller's to destroy, or
// with LR_SHARED the one LoadCursorW hands out; a null module gives the system cursors.
#define IMAGE_BITMAP 0u
#define IMAGE_ICON 1u
#define IMAGE_CURSOR 2u
#define LR_VGACOLOR 0x0080u
#define LR_SHARED 0x8000u
HANDLE LoadImageW(HINSTANCE module, LPCWSTR name, UINT type, int cx, int cy, UINT flags);
