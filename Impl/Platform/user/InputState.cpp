#include "Platform/user/InputState.h"

#include <atomic>
#include <bitset>
#include <mutex>

#include "Platform/user/Display.h"
#include "Platform/user/Messages.h"
#include "Platform/user/SystemSettings.h"
#include "Platform/user/WindowState.h"

namespace {

thread_local std::bitset<256> t_held;
std::atomic<LONG> g_cursorX{0};
std::atomic<LONG> g_cursorY{0};

}  // namespace

SHORT GetKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey > 255) return 0;
  return t_held.test(static_cast<size_t>(virtualKey)) ? static_cast<SHORT>(0x8000) : 0;
}

BOOL GetCursorPos(LPPOINT point) {
  if (!point) return FALSE;
  // On a display the pointer may be over what is not ours (the notification area's icon).
  if (Platform::GetDisplayPointer(point)) return TRUE;
  point->x = g_cursorX.load();
  point->y = g_cursorY.load();
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  g_cursorX.store(x);
  g_cursorY.store(y);
  Platform::WarpDisplayPointer(POINT{x, y});
  return TRUE;
}

namespace {

std::mutex g_clipLock;
bool g_clipped = false;
RECT g_clip{};

}  // namespace

BOOL ClipCursor(const RECT* rect) {
  std::lock_guard<std::mutex> guard(g_clipLock);
  g_clipped = rect != nullptr;
  if (rect) g_clip = *rect;
  return TRUE;
}

BOOL GetClipCursor(LPRECT rect) {
  if (!rect) return FALSE;
  std::lock_guard<std::mutex> guard(g_clipLock);
  *rect = g_clipped ? g_clip : RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  return TRUE;
}

namespace Platform {

void SetKeyHeld(int virtualKey, bool held) {
  if (virtualKey >= 0 && virtualKey <= 255) t_held.set(static_cast<size_t>(virtualKey), held);
}

void NoteInputState(const MSG& message) {
  switch (message.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      SetKeyHeld(static_cast<int>(message.wParam), true);
      return;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      SetKeyHeld(static_cast<int>(message.wParam), false);
      return;
    default:
      break;
  }
  if (message.message < WM_MOUSEMOVE || message.message > WM_MOUSEWHEEL) return;
  POINT at{GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)};
  // The wheel's position is already on the screen.
  if (message.message != WM_MOUSEWHEEL) ClientToScreen(message.hwnd, &at);
  g_cursorX.store(at.x);
  g_cursorY.store(at.y);
}

}  // namespace Platform
