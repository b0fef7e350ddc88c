// The chat control's send box: the rich-edit control with face pictures that stand for their
// text codes, the per-user message font ([font] f_message, and f_notify for appended notices),
// the read-back that turns the box into the text sent (font header, then the text with each
// picture's code), Enter to send (4326 to the parent), one dropped file handed to the parent
// (4327), a localized context menu, and opening the web addresses the control detects.
// User-interface thread only.
#pragma once

#include <string>
#include <vector>

#include "Platform/user/AtlWindow.h"
#include "Platform/user/RichEdit.h"

class NVRichEditCtrl : public ATL::CWindowImpl<NVRichEditCtrl> {
 public:
  DECLARE_WND_SUPERCLASS(L"NVRichEditCtrl", RICHEDIT_CLASSW)

  enum : UINT { kMsgSend = 4326, kMsgDropFile = 4327 };
  enum : UINT {
    kCmdUndo = 32900,
    kCmdCopy = 32901,
    kCmdCut = 32902,
    kCmdPaste = 32903,
    kCmdClear = 32904,
    kCmdSelectAll = 32905,
    kCmdFonts = 32906,
  };
  static constexpr COLORREF kNoticeColour = 0x666666;

  NVRichEditCtrl();
  ~NVRichEditCtrl() override;

  // The rich-edit class is registered first when the program has not done so yet.
  HWND Create(HWND parent, const RECT& rect, DWORD style, UINT id);

  // Face n (1 to 43) in front of the selection, then the focus; other numbers only focus.
  void InsertFace(int faceNo);
  // FALSE for a box without text; otherwise the font header and the whole text, each picture
  // replaced in the box by its code.
  BOOL GetMessageText(std::wstring& text);
  // A line at the end in the notice format and the given colour.
  void AppendText(const wchar_t* text, COLORREF colour);
  // Empties the box, restores the message format and takes the focus.
  void ClearText();
  // The font dialog: the chosen font becomes the message format, of the whole box, and is saved.
  void SetFonts();

  const CHARFORMATW& MessageFormat() const { return messageFormat_; }
  const CHARFORMATW& NotifyFormat() const { return notifyFormat_; }

  // "#S|mask|effects|height|offset|colour|charset|pitch|face|#E|" followed by the text.
  static std::wstring FormatFontString(const CHARFORMATW& format, const std::wstring& text);
  // False when a "|" is missing: what was parsed stays set, the rest zero, the text untouched.
  static bool ParseFontString(std::wstring value, CHARFORMATW& format, std::wstring& text);

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;

 private:
  void InitFormats();
  void LoadFormat(const wchar_t* key, CHARFORMATW& format, const CHARFORMATW& fallback);
  void ApplyMessageFormat();
  void ShowContextMenu();
  void OnCommand(UINT id);
  void OnDropFiles(WPARAM drop);
  void OnLink(const ENLINK& link);
  // Enter without Shift and Ctrl asks the parent to send; true when it did.
  bool SendOnEnter(WPARAM key);

  CHARFORMATW notifyFormat_;
  CHARFORMATW messageFormat_;
  std::vector<std::wstring> faceCodes_;
  COLORREF defaultTextColour_;
  // The display types a character for Enter after its key: one the box sent on is not typed.
  bool swallowReturn_ = false;
};
