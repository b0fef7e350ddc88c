#include <cstdint>
#include <map>
#include <mutex>

#include "Platform/kernel/Clock.h"
#include "Platform/kernel/LastError.h"
#include "Platform/user/Animation.h"
#include "Platform/user/Display.h"
#include "Platform/user/Layered.h"
#include "Platform/user/MessageQueue.h"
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
  uint64_t start;
  uint64_t duration;
  DWORD flags;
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

void Finish(HWND window, DWORD flags) {
  KillTimer(window, kStepTimer);
  if (flags & AW_HIDE) ShowWindow(window, SW_HIDE);
  SyncDisplay(window);
}

void Step(HWND window, UINT, UINT_PTR, DWORD) {
  bool found = false;
  bool done = false;
  DWORD flags = 0;
  {
    std::lock_guard<std::mutex> guard(g_lock);
    auto it = Animations().find(window);
    if (it != Animations().end()) {
      found = true;
      flags = it->second.flags;
      done = Platform::GetClock().NowMs() - it->second.start >= it->second.duration;
      if (done) Animations().erase(it);
    }
  }
  if (!found || done) {
    Finish(window, found ? flags : 0);
    return;
  }
  SyncDisplay(window);
}

bool CanAnimate(HWND window, DWORD flags) {
  if (!IsOwnWindow(window)) return false;
  const bool visible = IsWindowVisible(window) != FALSE;
  if (visible != ((flags & AW_HIDE) != 0) || ((flags & AW_BLEND) && GetParent(window))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return true;
}

}  // namespace

BOOL AnimateWindow(HWND window, DWORD milliseconds, DWORD flags) {
  if (!CanAnimate(window, flags)) return FALSE;
  {
    std::lock_guard<std::mutex> guard(g_lock);
    Animations()[window] = Running{Platform::GetClock().NowMs(), milliseconds, flags};
  }
  if (!(flags & AW_HIDE)) ShowWindow(window, (flags & AW_ACTIVATE) ? SW_SHOW : SW_SHOWNA);
  if (milliseconds == 0) {
    EndAnimation(window);
    Finish(window, flags);
    return TRUE;
  }
  SetTimer(window, kStepTimer, kStepMs, &Step);
  SyncDisplay(window);
  return TRUE;
}

namespace Platform {
namespace user {

AnimationFrame CurrentFrame(HWND window) {
  AnimationFrame frame;
  Running running{};
  {
    std::lock_guard<std::mutex> guard(g_lock);
    auto it = Animations().find(window);
    if (it == Animations().end()) return frame;
    running = it->second;
  }
  const double share = ShownShare(running);
  if (running.flags & AW_BLEND) {
    frame.opacity = share;
    return frame;
  }
  if (!(running.flags & AW_CENTER)) return frame;
  RECT rect{};
  GetClientRect(window, &rect);
  const LONG width = static_cast<LONG>(rect.right * share + 0.5);
  const LONG height = static_cast<LONG>(rect.bottom * share + 0.5);
  frame.clipped = true;
  frame.clip.left = (rect.right - width) / 2;
  frame.clip.top = (rect.bottom - height) / 2;
  frame.clip.right = frame.clip.left + width;
  frame.clip.bottom = frame.clip.top + height;
  return frame;
}

void EndAnimation(HWND window) {
  std::lock_guard<std::mutex> guard(g_lock);
  Animations().erase(window);
}

}  // namespace user
}  // namespace Platform
