// The font dialog of a rich-edit control: opened at a character format, it gives the chosen
// one back as a character format (the mask names what the dialog reports).
#pragma once

#include "Platform/user/FontDialog.h"
#include "Platform/user/RichEdit.h"

namespace WTL {

class CRichEditFontDialog {
 public:
  explicit CRichEditFontDialog(const CHARFORMATW& format, DWORD flags = CF_SCREENFONTS | CF_EFFECTS);
  // IDOK or IDCANCEL.
  INT_PTR DoModal(HWND owner);
  void GetCharFormat(CHARFORMATW& format) const;

  CHOOSEFONTW m_cf;
  LOGFONTW m_lf;
};

}  // namespace WTL
