// Message boxes and dialogs. A test installs a hook that answers them (and records what was
// asked). Without a hook a message box shows on the display, asked on any thread, and waits for
// the person's answer; without a display it is written to the debugger output and answered with
// its default button (OK for a plain box). A dialog of a template without a hook and without a
// display is answered IDCANCEL.
#pragma once

#include <functional>
#include <string>

#include "Platform/user/UserTypes.h"

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

namespace Platform {

struct DialogRequest {
  std::wstring kind;  // L"MessageBox", or the name of the dialog asked for
  HWND owner;
  std::wstring text;
  std::wstring caption;
  UINT flags;
  HMENU menu = nullptr;  // a pop-up menu's items (Menus.h)
  POINT point{0, 0};     // where on the screen a pop-up menu shows
  HWND dialog = nullptr;  // a dialog of a template, made and initialised: the hook may act on its items
};

using DialogHook = std::function<INT_PTR(const DialogRequest&)>;

// Installs the process's hook (an empty one removes it).
void SetDialogHook(DialogHook hook);
bool HasDialogHook();
// The hook's answer, or `headlessAnswer` when there is none.
INT_PTR AnswerDialog(const DialogRequest& request, INT_PTR headlessAnswer);

class ScopedDialogHook {
 public:
  explicit ScopedDialogHook(DialogHook hook) { SetDialogHook(std::move(hook)); }
  ~ScopedDialogHook() { SetDialogHook(nullptr); }
  ScopedDialogHook(const ScopedDialogHook&) = delete;
  ScopedDialogHook& operator=(const ScopedDialogHook&) = delete;
};

}  // namespace Platform
