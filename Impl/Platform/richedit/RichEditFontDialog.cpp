#include "Platform/richedit/RichEditFontDialog.h"

#include <cstring>
#include <cwchar>

namespace WTL {

CRichEditFontDialog::CRichEditFontDialog(const CHARFORMATW& format, DWORD flags) : m_cf(), m_lf() {
  m_cf.lStructSize = sizeof m_cf;
  m_cf.lpLogFont = &m_lf;
  m_cf.Flags = flags | CF_INITTOLOGFONTSTRUCT;
  std::wcsncpy(m_lf.lfFaceName, format.szFaceName, 31);
  m_lf.lfFaceName[31] = L'\0';
  m_lf.lfWeight = (format.dwEffects & CFE_BOLD) ? 700 : 400;
  m_lf.lfItalic = (format.dwEffects & CFE_ITALIC) ? 1 : 0;
  m_lf.lfUnderline = (format.dwEffects & CFE_UNDERLINE) ? 1 : 0;
  m_lf.lfStrikeOut = (format.dwEffects & CFE_STRIKEOUT) ? 1 : 0;
  m_lf.lfCharSet = format.bCharSet;
  m_lf.lfPitchAndFamily = format.bPitchAndFamily;
  // Twips are twentieths of a point; the dialog counts tenths. -(pixels at 96 dpi) as fonts ask.
  m_cf.iPointSize = format.yHeight / 2;
  m_lf.lfHeight = -static_cast<LONG>(format.yHeight * 96 / 1440);
  m_cf.rgbColors = format.crTextColor;
}

INT_PTR CRichEditFontDialog::DoModal(HWND owner) {
  m_cf.hwndOwner = owner;
  return ChooseFontW(&m_cf) ? IDOK : IDCANCEL;
}

void CRichEditFontDialog::GetCharFormat(CHARFORMATW& format) const {
  const UINT size = format.cbSize;
  std::memset(&format, 0, sizeof(CHARFORMATW));
  format.cbSize = size;
  format.dwMask = CFM_SIZE | CFM_FACE | CFM_CHARSET | CFM_BOLD | CFM_ITALIC;
  if (m_cf.Flags & CF_EFFECTS) format.dwMask |= CFM_COLOR | CFM_UNDERLINE | CFM_STRIKEOUT;
  format.dwEffects = (m_lf.lfWeight >= 700 ? CFE_BOLD : 0) | (m_lf.lfItalic ? CFE_ITALIC : 0) |
                     (m_lf.lfUnderline ? CFE_UNDERLINE : 0) | (m_lf.lfStrikeOut ? CFE_STRIKEOUT : 0);
  format.yHeight = m_cf.iPointSize * 2;
  format.crTextColor = m_cf.rgbColors;
  format.bCharSet = m_lf.lfCharSet;
  format.bPitchAndFamily = m_lf.lfPitchAndFamily;
  std::wcsncpy(format.szFaceName, m_lf.lfFaceName, 31);
  format.szFaceName[31] = L'\0';
}

}  // namespace WTL
