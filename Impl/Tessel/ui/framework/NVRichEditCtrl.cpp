#include "Tessel/ui/framework/NVRichEditCtrl.h"

#include <cwchar>

#include "Platform/user/FontDialog.h"
#include "Platform/user/User.h"
#include "Tessel/ui/framework/NVMessageParser.h"

NVRichEditCtrl::NVRichEditCtrl() : format_() {
  format_.cbSize = sizeof(CHARFORMATW);
  format_.dwMask = CFM_SIZE | CFM_COLOR | CFM_FACE;
  format_.yHeight = 200;
  format_.crTextColor = 0;
  format_.bCharSet = 1;
  std::wcsncpy(format_.szFaceName, L"Sans", 31);
}

bool NVRichEditCtrl::GetText(std::wstring& text) const {
  if (text_.empty()) return false;
  wchar_t header[160];
  // Signed decimals, as every reader of the header parses them.
  std::swprintf(header, 160, L"#S|%d|%d|%d|%d|%d|%d|%d|%ls|#E|", static_cast<int>(format_.dwMask),
                static_cast<int>(format_.dwEffects), static_cast<int>(format_.yHeight),
                static_cast<int>(format_.yOffset), static_cast<int>(format_.crTextColor),
                static_cast<int>(format_.bCharSet), static_cast<int>(format_.bPitchAndFamily), format_.szFaceName);
  text = header + text_;
  return true;
}

void NVRichEditCtrl::Clear() {
  text_.clear();
  if (m_hWnd) ::SetFocus(m_hWnd);
}

// One format for the whole box: the colour of an appended line is the box's own.
void NVRichEditCtrl::AppendText(const std::wstring& text, COLORREF) { text_ += text + L"\r\n"; }

void NVRichEditCtrl::InsertEmoticon(int n) {
  const std::vector<std::wstring>& codes = NVMessageParser::FaceCodes();
  if (n >= 1 && n <= static_cast<int>(codes.size())) text_ += codes[n - 1];
}

bool NVRichEditCtrl::ShowFontDialog() {
  LOGFONTW font{};
  std::wcsncpy(font.lfFaceName, format_.szFaceName, 31);
  font.lfWeight = (format_.dwEffects & CFE_BOLD) ? 700 : 400;
  font.lfItalic = (format_.dwEffects & CFE_ITALIC) ? 1 : 0;
  font.lfUnderline = (format_.dwEffects & CFE_UNDERLINE) ? 1 : 0;
  font.lfCharSet = format_.bCharSet;
  CHOOSEFONTW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = m_hWnd;
  dialog.lpLogFont = &font;
  dialog.iPointSize = format_.yHeight / 2;  // twips to tenths of a point
  dialog.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
  dialog.rgbColors = format_.crTextColor;
  if (!ChooseFontW(&dialog)) return false;
  std::wcsncpy(format_.szFaceName, font.lfFaceName, 31);
  format_.szFaceName[31] = L'\0';
  if (dialog.iPointSize > 0) format_.yHeight = dialog.iPointSize * 2;
  format_.crTextColor = dialog.rgbColors;
  format_.dwEffects = (font.lfWeight >= 700 ? CFE_BOLD : 0) | (font.lfItalic ? CFE_ITALIC : 0) |
                      (font.lfUnderline ? CFE_UNDERLINE : 0);
  format_.dwMask |= CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE;
  format_.bCharSet = font.lfCharSet;
  return true;
}

void NVRichEditCtrl::OnChar(wchar_t c) {
  if (c == VK_BACK) {
    if (!text_.empty()) text_.pop_back();
    return;
  }
  if (c >= L' ' || c == L'\t') text_ += c;
}

BOOL NVRichEditCtrl::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                          DWORD mapId) {
  if (mapId != 0) return FALSE;
  switch (message) {
    case WM_KEYDOWN:
      if (wParam != VK_RETURN) return FALSE;
      ::SendMessageW(::GetParent(window), kMsgSend, 0, 0);
      result = 0;
      return TRUE;
    case WM_CHAR:
      OnChar(static_cast<wchar_t>(wParam));
      result = 0;
      return TRUE;
    case WM_FORWARDMSG: {
      // A key pre-translated for the box: the send key is taken here, the rest goes its way.
      const MSG* forwarded = reinterpret_cast<const MSG*>(lParam);
      result = 0;
      if (forwarded && forwarded->message == WM_KEYDOWN && forwarded->wParam == VK_RETURN) {
        ::SendMessageW(::GetParent(window), kMsgSend, 0, 0);
        result = 1;
      }
      return TRUE;
    }
  }
  return FALSE;
}
