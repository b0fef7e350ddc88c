// The window library's dialogs: a C++ object that owns a dialog made from a template (its IDD,
// DialogTemplate.h) and answers its messages through its message map; WM_INITDIALOG comes once
// the items exist. DoModal disables the owner's top-level window and runs a modal loop until
// EndDialog; headless, the process's dialog hook (Dialogs.h) is asked with the made dialog, may act
// on its items (select rows, send WM_COMMAND), and its answer ends a dialog it left open. Without
// a hook and without a display a modal dialog ends at once with IDCANCEL.
#pragma once

#include <string>

#include "Platform/user/AtlWindow.h"
#include "Platform/user/MessageQueue.h"
#include "Platform/user/DialogTemplate.h"
#include "Platform/user/WindowState.h"

namespace ATL {

class CDialogImplBase : public CWindow, public CMessageMap {
 public:
  virtual ~CDialogImplBase();
  virtual void OnFinalMessage(HWND) {}

  // Ends a modal dialog's loop with `result` (the dialog is hidden, then destroyed by DoModal).
  BOOL EndDialog(int result);
  HWND GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }
  // Centres the dialog on `center` (its owner when null, else the work area).
  BOOL CenterWindow(HWND center = nullptr);
  BOOL SetWindowText(const wchar_t* text) { return ::SetWindowTextW(m_hWnd, text); }
  HICON SetIcon(HICON icon, BOOL big = TRUE);
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
  }

 protected:
  INT_PTR DoModalOf(int templateId, HWND owner, LPARAM init);
  HWND CreateOf(int templateId, HWND owner, LPARAM init);

 private:
  HWND Make(int templateId, HWND owner, LPARAM init);
  static LRESULT CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  bool ended_ = false;
  INT_PTR result_ = IDCANCEL;
};

template <class T, class TBase = CWindow>
class CDialogImpl : public CDialogImplBase {
 public:
  INT_PTR DoModal(HWND owner = ::GetActiveWindow(), LPARAM init = 0) { return DoModalOf(T::IDD, owner, init); }
  // A modeless dialog, shown when its template's style says so.
  HWND Create(HWND owner, LPARAM init = 0) { return CreateOf(T::IDD, owner, init); }
};

}  // namespace ATL

namespace WTL {

// Moves values between a dialog's items and the object's members: DoDataExchange(FALSE) writes
// the members into the items, DoDataExchange(TRUE) reads them back. T lists its pairs between
// BEGIN_DDX_MAP(T) and END_DDX_MAP() with DDX_TEXT(id, member).
template <class T>
class CWinDataExchange {
 public:
  void DDX_Text(UINT id, std::wstring& value, BOOL save) {
    HWND item = ::GetDlgItem(static_cast<T*>(this)->m_hWnd, static_cast<int>(id));
    if (!item) return;
    if (!save) {
      ::SetWindowTextW(item, value.c_str());
      return;
    }
    const int length = ::GetWindowTextLengthW(item);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    ::GetWindowTextW(item, &text[0], length + 1);
    text.resize(static_cast<size_t>(length));
    value = text;
  }
};

}  // namespace WTL

#define BEGIN_DDX_MAP(thisClass) \
  BOOL DoDataExchange(BOOL save = FALSE, UINT only = static_cast<UINT>(-1)) {
#define DDX_TEXT(id, member) \
  if (only == static_cast<UINT>(-1) || only == static_cast<UINT>(id)) DDX_Text(id, member, save);
#define END_DDX_MAP() \
  return TRUE;        \
  }
