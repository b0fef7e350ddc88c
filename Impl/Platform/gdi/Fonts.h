// Fonts: a face, height and weight as the code asks for them, laid out with pango. Faces this
// desktop lacks are matched through fontconfig (Windows' Chinese faces to Noto CJK). A font is a
// GDI object (DeleteObject) that a device context selects.
#pragma once

#include <string>

#include "Platform/gdi/Gdi.h"

typedef struct _PangoFontDescription PangoFontDescription;

struct HFONT__;
typedef HFONT__* HFONT;

#define FW_NORMAL 400
#define FW_BOLD 700
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define GB2312_CHARSET 134
#define OUT_DEFAULT_PRECIS 0
#define OUT_STROKE_PRECIS 3
#define CLIP_DEFAULT_PRECIS 0
#define CLIP_STROKE_PRECIS 2
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define DEFAULT_PITCH 0
#define VARIABLE_PITCH 2

struct TEXTMETRICW {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  WCHAR tmFirstChar;
  WCHAR tmLastChar;
  WCHAR tmDefaultChar;
  WCHAR tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
};

// A negative height is the character height in pixels, a positive one the cell height, 0 a
// default of 16 pixels. Escapement, orientation, precisions and quality do not change the
// pixels here.
HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCWSTR face);
// The metrics of the font selected into the context (the default font when none is).
BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics);

namespace Platform {

// The pango family list for a face name: the face, or the installed face that stands in for
// it, then the fall-backs for the characters it lacks.
std::string FontFamilies(const wchar_t* face);

struct FontSpec {
  std::wstring face;
  int pixelHeight = 16;  // of the characters, without the internal leading
  int weight = FW_NORMAL;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
};
// What a font handle was made with; false for a handle that is no font.
bool FontSpecOf(HFONT font, FontSpec* spec);
// The font selected into a context (the stock font when none was selected); null for no context.
HFONT DeviceFont(HDC dc);
// A new pango description of the font (a default one for a handle that is no font);
// the caller frees it.
PangoFontDescription* NewPangoFont(HFONT font);

}  // namespace Platform
