// The view of every HTML window: what its frame asks of it (the keys it answers frame queries
// with) and the message map that gets every event the frame does not handle itself.
#pragma once

#include <string>

#include "Platform/user/AtlWindow.h"

namespace htmlayout {

template <class T>
class CHTMLView : public ATL::CMessageMap {
 public:
  virtual ~CHTMLView() = default;

  // The page's commands and the events a view shows come with each view's page; a view that
  // handles none leaves every event to the frame's default handling.
  BOOL ProcessWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&, DWORD) override { return FALSE; }

  virtual int GetFrameKey1() const { return 0; }
  virtual int GetFrameKey2() const { return 0; }
  virtual std::wstring GetFrameKeyText() const { return std::wstring(); }

  // The keys a frame opener hands to a new view; views that answer fixed keys ignore them. A view
  // that cannot be shown for its keys answers FALSE and no window is made.
  BOOL Init(int, int, const wchar_t*) { return TRUE; }
};

}  // namespace htmlayout
