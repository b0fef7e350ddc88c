#include <cstdint>
#include <map>
#include <mutex>

#include "Platform/kernel/Clock.h"
#include "Platform/kernel/LastError.h"
#include "Platform/user/Animation.h"
#include "Platform/user/Display.h"
#include "Platform/user/Layered.h"
#include "Platform/user/MessageQueue.h"
#include "Platform/user/Messages.h"
#include "Platform/user/Window.h"
#include "Platform/user/WindowState.h"
#include "Platform/user/WindowTable.h"

using namespace Platform::user;

namespace {

// A window timer of the system's own: applications number theirs from small values up.
const UINT_PTR kStepTimer = 0xA1F0A1F0u;
// About a frame of the display.
const UINT kStepMs = 16;

struct Running {
  uint64_t start = 0;
  uint64_t duration = 0;
  DWORD flags = 0;
  RECT client{};    // taken at the start: a leaving window has none by the end
  BYTE alpha = 255;
  UINT_PTR leavingTimer = 0;  // the thread timer that plays out a destroyed window's hiding
};

std::mutex g_lock;
std::map<HWND, Running>& Animations() {
  static auto* animations = new std::map<HWND, Running>;
  return *animations;
}

// How far the window shows: 0 hidden, 1 whole.
double ShownShare(const Running& r) {
  const uint64_t elapsed = Platform::GetClock().NowMs() - r.start;
  const double done = elapsed >= r.duration ? 1.0 : static_cast<double>(elapsed) / r.duration;
  return (r.flags & AW_HIDE) ? 1.0 - done : done;
}

// Whether the window's animation is over (then forgotten), and its flags.
bool Ended(HWND window, DWORD& flags) {
  std::lock_guard<std::mutex> guard(g_lock);
  auto it = Animations().find(window);
  if (it == Animations().end()) return true;
  flags = it->second.flags;
  if (Platform::GetClock().NowMs() - it->second.start < it->second.duration) return false;
  Animations().erase(it);
  return true;
}

void Step(HWND window, UINT, UINT_PTR, DWORD) {
  DWORD flags = 0;
  if (!Ended(window, flags)) {
    SyncDisplay(window);
    return;
  }
  KillTimer(window, kStepTimer);
  if (flags & AW_HIDE) ShowWindow(window, SW_HIDE);
  SyncDisplay(window);
}

HWND LeavingWindow(UINT_PTR timer) {
  std::lock_guard<std::mutex> guard(g_lock);
  for (const auto& entry : Animations()) {
    if (entry.second.leavingTimer == timer) return entry.first;
  }
  return nullptr;
}

// The window is gone: only its native window, kept by the display while this runs, still shows.
void StepLeaving(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND window = LeavingWindow(timer);
  DWORD flags = 0;
  if (window && !Ended(window, flags)) {
    SyncDisplay(window);
    return;
  }
  KillTimer(nullptr, timer);
  if (window) DropDisplay(window);
}

// The window is visible, or, for hiding, was on show when its destruction began.
bool Shown(HWND window, bool hiding) {
  {
    std::lock_guard<std::mutex> guard(TableLock());
    Window* w = FindLocked(window);
    if (!w) return false;
    if (w->destroying) return hiding && w->leftShown;
  }
  return IsWindowVisible(window) != FALSE;
}

bool CanAnimate(HWND window, DWORD flags) {
  if (!IsOwnWindow(window)) return false;
  const bool hiding = (flags & AW_HIDE) != 0;
  // Only a child cannot fade; an owned pop-up is a top-level window and can.
  const bool child = (static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & WS_CHILD) != 0;
  if (Shown(window, hiding) != hiding || ((flags & AW_BLEND) && child)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return true;
}

bool Destroying(HWND window) {
  std::lock_guard<std::mutex> guard(TableLock());
  Window* w = FindLocked(window);
  return w && w->destroying;
}

}  // namespace

BOOL AnimateWindow(HWND window, DWORD milliseconds, DWORD flags) {
  if (!CanAnimate(window, flags)) return FALSE;
  Running running;
  running.start = Platform::GetClock().NowMs();
  running.duration = milliseconds;
  running.flags = flags;
  GetClientRect(window, &running.client);
  GetLayeredWindowAttributes(window, nullptr, &running.alpha, nullptr);
  const bool leaving = Destroying(window);
  if (leaving && milliseconds) running.leavingTimer = SetTimer(nullptr, 0, kStepMs, &StepLeaving);
  {
    std::lock_guard<std::mutex> guard(g_lock);
    Animations()[window] = running;
  }
  if (leaving) return TRUE;
  if (!(flags & AW_HIDE)) ShowWindow(window, (flags & AW_ACTIVATE) ? SW_SHOW : SW_SHOWNA);
  SetTimer(window, kStepTimer, kStepMs, &Step);
  // A zero time ends at once, as the first step finds.
  if (milliseconds == 0) Step(window, WM_TIMER, kStepTimer, 0);
  SyncDisplay(window);
  return TRUE;
}

namespace Platform {
namespace user {

AnimationFrame CurrentFrame(HWND window) {
  AnimationFrame frame;
  Running running;
  {
    std::lock_guard<std::mutex> guard(g_lock);
    auto it = Animations().find(window);
    if (it == Animations().end()) return frame;
    running = it->second;
  }
  frame.alpha = running.alpha;
  const double share = ShownShare(running);
  if (running.flags & AW_BLEND) {
    frame.opacity = share;
    return frame;
  }
  if (!(running.flags & AW_CENTER)) return frame;
  const RECT& rect = running.client;
  const LONG width = static_cast<LONG>(rect.right * share + 0.5);
  const LONG height = static_cast<LONG>(rect.bottom * share + 0.5);
  frame.clipped = true;
  frame.clip.left = (rect.right - width) / 2;
  frame.clip.top = (rect.bottom - height) / 2;
  frame.clip.right = frame.clip.left + width;
  frame.clip.bottom = frame.clip.top + height;
  return frame;
}

bool IsLeaving(HWND window) {
  std::lock_guard<std::mutex> guard(g_lock);
  auto it = Animations().find(window);
  return it != Animations().end() && it->second.leavingTimer;
}

void EndAnimation(HWND window) {
  std::lock_guard<std::mutex> guard(g_lock);
  auto it = Animations().find(window);
  if (it != Animations().end() && !it->second.leavingTimer) Animations().erase(it);
}

}  // namespace user
}  // namespace Platform
