#include "Tessel/ui/framework/FullScreen.h"

#include "Platform/user/SystemSettings.h"
#include "Platform/user/Window.h"
#include "Platform/user/WindowState.h"

namespace {

RECT ScreenRect() { return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

bool IsEmpty(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

void MoveTo(HWND window, const RECT& rect) {
  MoveWindow(window, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

}  // namespace

CFullScreen::CFullScreen() : saved_{0, 0, 0, 0}, fullScreen_(ScreenRect()) {}

void CFullScreen::Attach(HWND frame, HWND content) {
  frame_ = frame;
  content_ = content;
}

bool CFullScreen::IsFullScreen() const { return !IsEmpty(saved_); }

RECT CFullScreen::CalcFullScreenRect(HWND frame, HWND content) {
  const RECT screen = ScreenRect();
  RECT outer{};
  RECT inner{};
  if (!IsWindow(frame) || !IsWindow(content) || !GetWindowRect(frame, &outer) || !GetWindowRect(content, &inner))
    return screen;
  if (outer.right - outer.left < inner.right - inner.left || outer.bottom - outer.top < inner.bottom - inner.top)
    return screen;
  return CoverScreen(outer, inner);
}

RECT CFullScreen::CoverScreen(const RECT& outer, const RECT& inner) {
  const RECT screen = ScreenRect();
  return RECT{outer.left - inner.left, outer.top - inner.top, outer.right + screen.right - inner.right,
              outer.bottom + screen.bottom - inner.bottom};
}

void CFullScreen::Enter() {
  if (IsFullScreen()) return;
  fullScreen_ = CalcFullScreenRect(frame_, content_);
  if (!IsWindow(frame_) || !GetWindowRect(frame_, &saved_)) return;
  MoveTo(frame_, fullScreen_);
}

void CFullScreen::Leave() {
  if (!IsFullScreen()) return;
  if (IsWindow(frame_)) MoveTo(frame_, saved_);
  saved_ = RECT{0, 0, 0, 0};
  fullScreen_ = ScreenRect();
}

SIZE CFullScreen::GetFullScreenSize() const {
  return SIZE{fullScreen_.right - fullScreen_.left, fullScreen_.bottom - fullScreen_.top};
}
