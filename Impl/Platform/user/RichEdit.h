// The rich-edit control's character format: what a send box's text looks like, carried with chat
// texts as their font header.
#pragma once

#include "Platform/kernel/WinTypes.h"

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

// dwMask: which members are valid.
const DWORD CFM_BOLD = 0x00000001;
const DWORD CFM_ITALIC = 0x00000002;
const DWORD CFM_UNDERLINE = 0x00000004;
const DWORD CFM_FACE = 0x20000000;
const DWORD CFM_COLOR = 0x40000000;
const DWORD CFM_SIZE = 0x80000000;

// dwEffects.
const DWORD CFE_BOLD = 0x00000001;
const DWORD CFE_ITALIC = 0x00000002;
const DWORD CFE_UNDERLINE = 0x00000004;
