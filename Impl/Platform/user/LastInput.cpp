#include "Platform/user/LastInput.h"

#include <atomic>

#include "Platform/kernel/Clock.h"
#include "Platform/user/Messages.h"

namespace {

std::atomic<DWORD>& LastInputTime() {
  static std::atomic<DWORD> time{GetTickCount()};
  return time;
}

bool IsInputMessage(UINT message) {
  return (message >= WM_KEYDOWN && message <= WM_SYSCHAR) || (message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL);
}

// The start of the window system counts as the last input until the user gives one.
const bool g_started = (LastInputTime(), true);

}  // namespace

BOOL GetLastInputInfo(PLASTINPUTINFO info) {
  if (!info || info->cbSize != sizeof(LASTINPUTINFO)) return FALSE;
  info->dwTime = LastInputTime().load();
  return TRUE;
}

namespace Platform {

void NoteInputMessage(UINT message) {
  if (IsInputMessage(message)) LastInputTime().store(GetTickCount());
}

}  // namespace Platform
