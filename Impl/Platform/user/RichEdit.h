// The rich-edit control "RichEdit20W": its character formats, messages, notifications and
// records. The control itself is the rich-edit library's (Platform/richedit); a character format
// is also what a send box's text looks like, carried with chat texts as their font header.
#pragma once

#include "Platform/kernel/WinTypes.h"
#include "Platform/user/Messages.h"
#include "Platform/user/UserTypes.h"

#define RICHEDIT_CLASSW L"RichEdit20W"

struct CHARFORMATW {
  UINT cbSize;
  DWORD dwMask;
  DWORD dwEffects;
  LONG yHeight;  // twips
  LONG yOffset;
  COLORREF crTextColor;
  BYTE bCharSet;
  BYTE bPitchAndFamily;
  WCHAR szFaceName[32];  // the face name, at most 31 characters
};

// The longer record: the first members are CHARFORMATW's, so either may be passed.
struct CHARFORMAT2W : CHARFORMATW {
  WORD wWeight;
  SHORT sSpacing;
  COLORREF crBackColor;
  DWORD lcid;
  DWORD dwReserved;
  SHORT sStyle;
  WORD wKerning;
  BYTE bUnderlineType;
  BYTE bAnimation;
  BYTE bRevAuthor;
  BYTE bReserved1;
};

// dwMask: which members are valid.
const DWORD CFM_BOLD = 0x00000001;
const DWORD CFM_ITALIC = 0x00000002;
const DWORD CFM_UNDERLINE = 0x00000004;
const DWORD CFM_STRIKEOUT = 0x00000008;
const DWORD CFM_PROTECTED = 0x00000010;
const DWORD CFM_LINK = 0x00000020;
const DWORD CFM_CHARSET = 0x08000000;
const DWORD CFM_OFFSET = 0x10000000;
const DWORD CFM_FACE = 0x20000000;
const DWORD CFM_COLOR = 0x40000000;
const DWORD CFM_SIZE = 0x80000000;

// dwEffects.
const DWORD CFE_BOLD = 0x00000001;
const DWORD CFE_ITALIC = 0x00000002;
const DWORD CFE_UNDERLINE = 0x00000004;
const DWORD CFE_STRIKEOUT = 0x00000008;
const DWORD CFE_PROTECTED = 0x00000010;
const DWORD CFE_LINK = 0x00000020;
const DWORD CFE_AUTOCOLOR = 0x40000000;

// Character ranges; -1 as the end means the end of the text.
struct CHARRANGE {
  LONG cpMin;
  LONG cpMax;
};

struct TEXTRANGEW {
  CHARRANGE chrg;
  LPWSTR lpstrText;  // room for the range and a NUL
};

// The record of EN_LINK: the mouse or key message over a detected address, and its range.
struct ENLINK {
  NMHDR nmhdr;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  CHARRANGE chrg;
};

// Edit-control styles the control honours.
#define ES_MULTILINE 0x0004u
#define ES_AUTOVSCROLL 0x0040u
#define ES_NOHIDESEL 0x0100u
#define ES_READONLY 0x0800u
#define ES_WANTRETURN 0x1000u

// Messages.
#define EM_GETSEL 0x00B0u
#define EM_SETSEL 0x00B1u
#define EM_SCROLL 0x00B5u
#define EM_GETMODIFY 0x00B8u
#define EM_SETMODIFY 0x00B9u
#define EM_GETLINECOUNT 0x00BAu
#define EM_REPLACESEL 0x00C2u
#define EM_CANUNDO 0x00C6u
#define EM_UNDO 0x00C7u
#define EM_EMPTYUNDOBUFFER 0x00CDu
#define EM_CANPASTE (WM_USER + 50)
#define EM_EXGETSEL (WM_USER + 52)
#define EM_EXSETSEL (WM_USER + 55)
#define EM_GETCHARFORMAT (WM_USER + 58)
#define EM_GETEVENTMASK (WM_USER + 59)
#define EM_GETOLEINTERFACE (WM_USER + 60)
#define EM_GETSELTEXT (WM_USER + 62)
#define EM_SELECTIONTYPE (WM_USER + 66)
#define EM_SETCHARFORMAT (WM_USER + 68)
#define EM_SETEVENTMASK (WM_USER + 69)
#define EM_GETTEXTRANGE (WM_USER + 75)
#define EM_AUTOURLDETECT (WM_USER + 91)
#define EM_GETAUTOURLDETECT (WM_USER + 92)

// EM_SETCHARFORMAT / EM_GETCHARFORMAT targets.
#define SCF_DEFAULT 0x0000u
#define SCF_SELECTION 0x0001u
#define SCF_WORD 0x0002u
#define SCF_ALL 0x0004u

// EM_SELECTIONTYPE.
#define SEL_EMPTY 0x0000
#define SEL_TEXT 0x0001
#define SEL_OBJECT 0x0002
#define SEL_MULTICHAR 0x0004
#define SEL_MULTIOBJECT 0x0008

// The event mask: which notifications the parent gets.
#define ENM_CHANGE 0x00000001u
#define ENM_UPDATE 0x00000002u
#define ENM_SCROLL 0x00000004u
#define ENM_SCROLLEVENTS 0x00000008u
#define ENM_KEYEVENTS 0x00010000u
#define ENM_MOUSEEVENTS 0x00020000u
#define ENM_REQUESTRESIZE 0x00040000u
#define ENM_SELCHANGE 0x00080000u
#define ENM_DROPFILES 0x00100000u
#define ENM_LINK 0x04000000u

// Notifications (WM_NOTIFY codes).
#define EN_LINK 0x070Bu

// The object character: where an embedded object stands in the text.
#define WCH_EMBEDDING L'\xFFFC'
