#include "Platform/user/Dialogs.h"

#include <mutex>

#include "Platform/kernel/Debug.h"
#include "Platform/user/DisplayMessageBox.h"

namespace Platform {
namespace {

std::mutex g_hookLock;
DialogHook g_hook;

// The button a user pressing Enter would choose.
int DefaultButton(UINT type) {
  static const int kButtons[][3] = {
      {IDOK, IDOK, IDOK},           {IDOK, IDCANCEL, IDCANCEL}, {IDABORT, IDRETRY, IDIGNORE},
      {IDYES, IDNO, IDCANCEL},      {IDYES, IDNO, IDNO},        {IDRETRY, IDCANCEL, IDCANCEL},
  };
  const UINT set = type & MB_TYPEMASK;
  const UINT button = (type & MB_DEFMASK) >> 8;
  if (set >= sizeof(kButtons) / sizeof(kButtons[0]) || button > 2) return IDOK;
  return kButtons[set][button];
}

DialogHook CurrentHook() {
  std::lock_guard<std::mutex> guard(g_hookLock);
  return g_hook;
}

}  // namespace

void SetDialogHook(DialogHook hook) {
  std::lock_guard<std::mutex> guard(g_hookLock);
  g_hook = std::move(hook);
}

bool HasDialogHook() { return static_cast<bool>(CurrentHook()); }

INT_PTR AnswerDialog(const DialogRequest& request, INT_PTR headlessAnswer) {
  DialogHook hook = CurrentHook();
  return hook ? hook(request) : headlessAnswer;
}

}  // namespace Platform

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  const Platform::DialogRequest request{L"MessageBox", owner, text ? text : L"", caption ? caption : L"Error", type};
  if (Platform::DialogHook hook = Platform::CurrentHook()) return static_cast<int>(hook(request));
  const std::wstring line = L"MessageBox [" + request.caption + L"] " + request.text + L"\n";
  OutputDebugStringW(line.c_str());
  int answer = 0;
  if (Platform::user::ShowDisplayMessageBox(owner, request.text, request.caption, type, &answer)) return answer;
  return Platform::DefaultButton(type);
}
