#include "Tessel/ui/framework/NVRichEditCtrl.h"

#include <cwchar>

#include "Common/ConfigMgr.h"
#include "Common/PageValues.h"
#include "Platform/comctl/CommCtrl.h"
#include "Platform/kernel/Modules.h"
#include "Platform/ole/OleEmbedding.h"
#include "Platform/richedit/RichEditFontDialog.h"
#include "Platform/richedit/RichEditLibrary.h"
#include "Platform/user/SystemSettings.h"
#include "Platform/user/User.h"
#include "Tessel/ui/framework/CImageDataObject.h"
#include "Tessel/ui/framework/NVMessageParser.h"

NVRichEditCtrl::NVRichEditCtrl() : notifyFormat_(), messageFormat_(), defaultTextColour_(GetSysColor(COLOR_WINDOWTEXT)) {}

NVRichEditCtrl::~NVRichEditCtrl() = default;

HWND NVRichEditCtrl::Create(HWND parent, const RECT& rect, DWORD style, UINT id) {
  Platform::LoadRichEditLibrary();
  return ATL::CWindowImpl<NVRichEditCtrl>::Create(parent, rect, nullptr, style, 0,
                                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)));
}

std::wstring NVRichEditCtrl::FormatFontString(const CHARFORMATW& format, const std::wstring& text) {
  wchar_t header[160];
  // Signed decimals: a mask with its top bit set is written negative, as every reader expects.
  std::swprintf(header, 160, L"#S|%d|%d|%d|%d|%d|%d|%d|%ls|#E|", static_cast<int>(format.dwMask),
                static_cast<int>(format.dwEffects), static_cast<int>(format.yHeight), static_cast<int>(format.yOffset),
                static_cast<int>(format.crTextColor), static_cast<int>(format.bCharSet),
                static_cast<int>(format.bPitchAndFamily), format.szFaceName);
  return header + text;
}

bool NVRichEditCtrl::ParseFontString(std::wstring value, CHARFORMATW& format, std::wstring& text) {
  format = CHARFORMATW();
  format.cbSize = sizeof(CHARFORMATW);
  for (int token = 1; token <= 10; ++token) {
    const size_t bar = value.find(L'|');
    if (bar == std::wstring::npos) return false;
    const std::wstring field = value.substr(0, bar);
    value.erase(0, bar + 1);
    const int number = TextToInt(field);
    switch (token) {
      case 2: format.dwMask = static_cast<DWORD>(number); break;
      case 3: format.dwEffects = static_cast<DWORD>(number); break;
      case 4: format.yHeight = number; break;
      case 5: format.yOffset = number; break;
      case 6: format.crTextColor = static_cast<COLORREF>(number); break;
      case 7: format.bCharSet = static_cast<BYTE>(number & 0xFF); break;
      case 8: format.bPitchAndFamily = static_cast<BYTE>(number & 0xFF); break;
      case 9:
        // A stored name longer than the record holds is cut to its 31 characters.
        std::wcsncpy(format.szFaceName, field.c_str(), 31);
        format.szFaceName[31] = L'\0';
        break;
      default: break;  // "#S" and "#E"
    }
  }
  text = value;
  return true;
}

namespace {

CHARFORMATW DefaultFormat(LONG height, COLORREF colour) {
  CHARFORMATW format{};
  format.cbSize = sizeof format;
  format.dwMask = CFM_SIZE | CFM_COLOR | CFM_FACE | CFM_OFFSET | CFM_CHARSET | CFM_BOLD;
  format.yHeight = height;
  format.crTextColor = colour;
  format.bCharSet = 134;
  format.bPitchAndFamily = 2;
  std::wcscpy(format.szFaceName, L"宋体");
  return format;
}

}  // namespace

void NVRichEditCtrl::LoadFormat(const wchar_t* key, CHARFORMATW& format, const CHARFORMATW& fallback) {
  CConfigMgr* config = GetAppConfig();
  const std::wstring stored = config->GetString(L"font", key);
  if (!stored.empty()) {
    // A malformed string is applied as far as it parsed, never replaced by the default.
    std::wstring ignored;
    ParseFontString(stored, format, ignored);
    return;
  }
  format = fallback;
  config->SetString(L"font", key, FormatFontString(format, L"").c_str());
}

void NVRichEditCtrl::InitFormats() {
  const DWORD mask = static_cast<DWORD>(::SendMessageW(m_hWnd, EM_GETEVENTMASK, 0, 0));
  ::SendMessageW(m_hWnd, EM_SETEVENTMASK, 0, mask | ENM_LINK | ENM_MOUSEEVENTS | ENM_KEYEVENTS | ENM_SCROLLEVENTS);
  ::SendMessageW(m_hWnd, EM_AUTOURLDETECT, TRUE, 0);
  faceCodes_ = NVMessageParser::FaceCodes();
  LoadFormat(L"f_notify", notifyFormat_, DefaultFormat(180, kNoticeColour));
  LoadFormat(L"f_message", messageFormat_, DefaultFormat(200, defaultTextColour_));
  ApplyMessageFormat();
}

void NVRichEditCtrl::ApplyMessageFormat() {
  ::SendMessageW(m_hWnd, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&messageFormat_));
  ::SendMessageW(m_hWnd, EM_SETSEL, 0, -1);
  ::SendMessageW(m_hWnd, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&messageFormat_));
  ::SendMessageW(m_hWnd, EM_SETSEL, static_cast<WPARAM>(-1), -1);
}

void NVRichEditCtrl::InsertFace(int faceNo) {
  if (faceNo >= 1 && faceNo <= static_cast<int>(faceCodes_.size())) {
    CHARRANGE selection{};
    ::SendMessageW(m_hWnd, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    const LONG p = selection.cpMin;
    ::SendMessageW(m_hWnd, EM_SETSEL, static_cast<WPARAM>(p), p);
    const std::wstring& code = faceCodes_[static_cast<size_t>(faceNo - 1)];
    ::SendMessageW(m_hWnd, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(code.c_str()));
    ::SendMessageW(m_hWnd, EM_SETSEL, static_cast<WPARAM>(p), p + static_cast<LONG>(code.size()));
    static HMODULE resources = LoadLibraryW(L"ResDll.dll");
    wchar_t name[16];
    std::swprintf(name, 16, L"face_%d", faceNo);
    auto picture = reinterpret_cast<HBITMAP>(LoadImageW(resources, name, IMAGE_BITMAP, 0, 0, LR_SHARED));
    IRichEditOle* ole = nullptr;
    ::SendMessageW(m_hWnd, EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole));
    if (picture && ole) CImageDataObject::InsertBitmap(ole, picture, static_cast<DWORD>(faceNo - 1));
    if (ole) ole->Release();
  }
  ::SetFocus(m_hWnd);
}

BOOL NVRichEditCtrl::GetMessageText(std::wstring& text) {
  IRichEditOle* ole = nullptr;
  if (!::SendMessageW(m_hWnd, EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole)) || !ole) return FALSE;
  // Backwards, so the positions of the objects still to visit stay where they are.
  for (LONG i = ole->GetObjectCount() - 1; i >= 0; --i) {
    REOBJECT object{};
    object.cbStruct = sizeof object;
    if (FAILED(ole->GetObject(i, &object, REO_GETOBJ_NO_INTERFACES))) continue;
    // An object that is no face of the table reads back as nothing.
    const std::wstring code = object.dwUser < faceCodes_.size() ? faceCodes_[object.dwUser] : std::wstring();
    ::SendMessageW(m_hWnd, EM_SETSEL, static_cast<WPARAM>(object.cp), object.cp + 1);
    ::SendMessageW(m_hWnd, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(code.c_str()));
  }
  ole->Release();
  // The whole content: a longer message is refused by the owner, never cut here.
  const int length = ::GetWindowTextLengthW(m_hWnd);
  std::wstring content(static_cast<size_t>(length) + 1, L'\0');
  content.resize(static_cast<size_t>(::GetWindowTextW(m_hWnd, &content[0], length + 1)));
  if (content.empty()) return FALSE;
  text = FormatFontString(messageFormat_, content);
  return TRUE;
}

void NVRichEditCtrl::AppendText(const wchar_t* text, COLORREF colour) {
  ::SendMessageW(m_hWnd, EM_SETSEL, static_cast<WPARAM>(-1), -1);
  ::SendMessageW(m_hWnd, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&notifyFormat_));
  CHARFORMAT2W tint{};
  tint.cbSize = sizeof tint;
  tint.dwMask = CFM_COLOR;
  tint.crTextColor = colour;
  ::SendMessageW(m_hWnd, EM_SETCHARFORMAT, SCF_SELECTION | SCF_WORD, reinterpret_cast<LPARAM>(&tint));
  const std::wstring line = std::wstring(text ? text : L"") + L"\r\n";
  ::SendMessageW(m_hWnd, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(line.c_str()));
}

void NVRichEditCtrl::ClearText() {
  ::SetWindowTextW(m_hWnd, L"");
  ApplyMessageFormat();
  ::SetFocus(m_hWnd);
}

void NVRichEditCtrl::SetFonts() {
  WTL::CRichEditFontDialog dialog(messageFormat_, CF_SCREENFONTS | CF_EFFECTS);
  if (dialog.DoModal(m_hWnd) != IDOK) return;
  dialog.GetCharFormat(messageFormat_);
  ApplyMessageFormat();
  CConfigMgr* config = GetAppConfig();
  config->SetString(L"font", L"f_message", FormatFontString(messageFormat_, L"").c_str());
  config->Save();
  ::SetFocus(m_hWnd);
}
