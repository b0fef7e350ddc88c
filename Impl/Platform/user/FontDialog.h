// The common font dialog. A test installs a hook that plays the user, changing the font, size and
// colour the request carries; without one, an owner shown on a display gets the desktop's font
// chooser, and headless the dialog is cancelled.
#pragma once

#include <functional>

#include "Platform/gdi/Gdi.h"
#include "Platform/user/UserTypes.h"

#define CF_SCREENFONTS 0x00000001u
#define CF_INITTOLOGFONTSTRUCT 0x00000040u
#define CF_EFFECTS 0x00000100u

struct LOGFONTW {
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;  // 400 normal, 700 bold
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  WCHAR lfFaceName[32];
};

struct CHOOSEFONTW {
  DWORD lStructSize;
  HWND hwndOwner;
  HDC hDC;
  LOGFONTW* lpLogFont;
  INT iPointSize;  // tenths of a point
  DWORD Flags;
  COLORREF rgbColors;
  LPARAM lCustData;
  void* lpfnHook;
  LPCWSTR lpTemplateName;
  HINSTANCE hInstance;
  LPWSTR lpszStyle;
  WORD nFontType;
  INT nSizeMin;
  INT nSizeMax;
};

// TRUE when the user chose a font: the font, point size and colour are the chosen ones.
BOOL ChooseFontW(CHOOSEFONTW* dialog);

namespace Platform {

// Changes the request as the user would and answers whether the dialog ended with OK.
using FontDialogHook = std::function<bool(CHOOSEFONTW& dialog)>;

class ScopedFontDialogHook {
 public:
  explicit ScopedFontDialogHook(FontDialogHook hook);
  ~ScopedFontDialogHook();
  ScopedFontDialogHook(const ScopedFontDialogHook&) = delete;
  ScopedFontDialogHook& operator=(const ScopedFontDialogHook&) = delete;
};

namespace user {

// The display's font chooser (DisplayFontDialog.cpp); false when cancelled or headless.
bool ChooseDisplayFont(CHOOSEFONTW& dialog);

}  // namespace user
}  // namespace Platform
