// The chat control's send box: a child window that keeps the text being written in one character
// format. Enter asks the parent to send it (message 4326).
#pragma once

#include <string>

#include "Platform/user/AtlWindow.h"
#include "Platform/user/RichEdit.h"

class NVRichEditCtrl : public ATL::CWindowImpl<NVRichEditCtrl> {
 public:
  DECLARE_WND_CLASS_EX(L"NVRichEdit", CS_DBLCLKS, COLOR_WINDOW + 1)

  static constexpr UINT kMsgSend = 4326;

  NVRichEditCtrl();

  // False for an empty box; otherwise the text behind the font header of the box's format.
  bool GetText(std::wstring& text) const;
  // Empties the box and gives it the focus.
  void Clear();
  // The text and a line end at the end of the box.
  void AppendText(const std::wstring& text, COLORREF colour);
  // Emoticon n (counting from 1) of the face-code table at the end of the box.
  void InsertEmoticon(int n);
  // The font dialog over the box: the chosen face, size, colour and effects become the box's
  // format. False when cancelled.
  bool ShowFontDialog();
  const std::wstring& Text() const { return text_; }
  CHARFORMATW& Format() { return format_; }

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;

 private:
  void OnChar(wchar_t c);

  std::wstring text_;
  CHARFORMATW format_;
};
