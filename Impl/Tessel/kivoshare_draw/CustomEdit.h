// The text box's editor: the standard edit control, superclassed so that key presses only re-fit
// its height (characters still arrive as WM_CHAR) and a paste appends the clipboard's text to
// the end of what it holds.
#pragma once

#include "Platform/user/UserTypes.h"

namespace DRAW_SHAPE {

class CCustomEdit {
 public:
  // The child window of `parent` at (x, y) with that size; null when it cannot be made.
  HWND Create(HWND parent, int x, int y, int width, int height, DWORD style);
  HWND m_hWnd = nullptr;

  // The height that shows every line of the text (its font's height per line, plus 5).
  static void FitHeight(HWND window);
  static void AppendClipboardText(HWND window);
};

}  // namespace DRAW_SHAPE
