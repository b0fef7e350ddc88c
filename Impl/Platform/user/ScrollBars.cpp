#include "Platform/user/ScrollBars.h"

#include <algorithm>

#include "Platform/user/WindowTable.h"

namespace {

bool Shows(const SCROLLINFO& bar) {
  const long range = static_cast<long>(bar.nMax) - bar.nMin + 1;
  return bar.nMax > bar.nMin && range > static_cast<long>(bar.nPage);
}

}  // namespace

int SetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL) {
  if (!info || (bar != SB_HORZ && bar != SB_VERT)) return 0;
  std::lock_guard<std::mutex> lock(Platform::user::TableLock());
  Platform::user::Window* w = Platform::user::FindLocked(window);
  if (!w) return 0;
  SCROLLINFO& state = w->scrollBars[bar];
  if (info->fMask & SIF_RANGE) {
    state.nMin = info->nMin;
    state.nMax = std::max(info->nMin, info->nMax);
  }
  if (info->fMask & SIF_PAGE) state.nPage = info->nPage;
  if (info->fMask & SIF_POS) state.nPos = info->nPos;
  const long last = static_cast<long>(state.nMax) - std::max<long>(static_cast<long>(state.nPage) - 1, 0);
  state.nPos = static_cast<int>(std::max<long>(state.nMin, std::min<long>(state.nPos, last)));
  const DWORD flag = bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
  w->style = Shows(state) ? (w->style | flag) : (w->style & ~flag);
  return state.nPos;
}

BOOL GetScrollInfo(HWND window, int bar, LPSCROLLINFO info) {
  if (!info || (bar != SB_HORZ && bar != SB_VERT)) return FALSE;
  std::lock_guard<std::mutex> lock(Platform::user::TableLock());
  Platform::user::Window* w = Platform::user::FindLocked(window);
  if (!w) return FALSE;
  const SCROLLINFO& state = w->scrollBars[bar];
  if (info->fMask & SIF_RANGE) {
    info->nMin = state.nMin;
    info->nMax = state.nMax;
  }
  if (info->fMask & SIF_PAGE) info->nPage = state.nPage;
  if (info->fMask & SIF_POS) info->nPos = state.nPos;
  if (info->fMask & SIF_TRACKPOS) info->nTrackPos = state.nPos;
  return TRUE;
}

int GetScrollPos(HWND window, int bar) {
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
  return GetScrollInfo(window, bar, &info) ? info.nPos : 0;
}
