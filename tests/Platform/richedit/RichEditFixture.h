// A rich-edit control in a parent window that records the notifications it gets.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Platform/gdi/Gdi.h"
#include "Platform/ole/OleEmbedding.h"
#include "Platform/richedit/RichEditLibrary.h"
#include "Platform/user/InputState.h"
#include "Platform/user/RichEdit.h"
#include "Platform/user/User.h"

namespace RichEditTest {

// A square picture of one colour.
HBITMAP SolidBitmap(int size, COLORREF colour);

// Embeds a static picture at the selection with the user value, as a host does.
bool InsertPicture(HWND edit, HBITMAP picture, DWORD user);

struct Embedded {
  LONG cp;
  DWORD user;
  bool operator==(const Embedded& o) const { return cp == o.cp && user == o.user; }
};
// The objects as the control's OLE interface reports them.
std::vector<Embedded> Objects(HWND edit);

class Host {
 public:
  explicit Host(DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN);
  ~Host();
  HWND parent = nullptr;
  HWND edit = nullptr;
  std::vector<ENLINK> links;
  // What the parent answers to EN_LINK.
  LRESULT linkAnswer = 0;

  void Type(const std::wstring& text) const;
  void Key(UINT key, bool ctrl = false, bool shift = false) const;
  CHARRANGE Selection() const;
  void Select(LONG from, LONG to) const;
  std::wstring Text() const;
};

}  // namespace RichEditTest
