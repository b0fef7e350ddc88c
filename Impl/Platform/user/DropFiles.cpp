#include "Platform/user/DropFiles.h"

#include <algorithm>
#include <cwchar>
#include <map>
#include <mutex>
#include <set>

#include "Platform/user/MessageQueue.h"
#include "Platform/user/Messages.h"
#include "Platform/user/Window.h"
#include "Platform/user/WindowState.h"

namespace {

struct Drop {
  std::vector<std::wstring> paths;
  POINT point;
};

std::mutex g_dropLock;
ULONG_PTR g_nextDrop = 0x4400;

std::map<HDROP, Drop>& Drops() {
  static auto* drops = new std::map<HDROP, Drop>;
  return *drops;
}

std::set<HWND>& Accepting() {
  static auto* accepting = new std::set<HWND>;
  return *accepting;
}

bool Accepts(HWND window) {
  std::lock_guard<std::mutex> guard(g_dropLock);
  return Accepting().count(window) != 0;
}

}  // namespace

void DragAcceptFiles(HWND window, BOOL accept) {
  std::lock_guard<std::mutex> guard(g_dropLock);
  if (accept && IsWindow(window)) Accepting().insert(window);
  else Accepting().erase(window);
}

UINT DragQueryFileW(HDROP drop, UINT index, LPWSTR buffer, UINT size) {
  std::lock_guard<std::mutex> guard(g_dropLock);
  auto it = Drops().find(drop);
  if (it == Drops().end()) return 0;
  const std::vector<std::wstring>& paths = it->second.paths;
  if (index == 0xFFFFFFFFu) return static_cast<UINT>(paths.size());
  if (index >= paths.size()) return 0;
  const std::wstring& path = paths[index];
  if (!buffer || size == 0) return static_cast<UINT>(path.size());
  const size_t copied = std::min<size_t>(path.size(), size - 1);
  wmemcpy(buffer, path.data(), copied);
  buffer[copied] = L'\0';
  return static_cast<UINT>(copied);
}

BOOL DragQueryPoint(HDROP drop, LPPOINT point) {
  std::lock_guard<std::mutex> guard(g_dropLock);
  auto it = Drops().find(drop);
  if (it == Drops().end() || !point) return FALSE;
  *point = it->second.point;
  return TRUE;
}

void DragFinish(HDROP drop) {
  std::lock_guard<std::mutex> guard(g_dropLock);
  Drops().erase(drop);
}

namespace Platform {

bool DropFiles(HWND window, const std::vector<std::wstring>& paths, POINT point) {
  HWND target = window;
  while (target && !Accepts(target)) {
    HWND parent = GetAncestor(target, GA_PARENT);
    if (parent) {
      POINT screen = point;
      ClientToScreen(target, &screen);
      ScreenToClient(parent, &screen);
      point = screen;
    }
    target = parent;
  }
  if (!target) return false;
  HDROP drop = nullptr;
  {
    std::lock_guard<std::mutex> guard(g_dropLock);
    drop = reinterpret_cast<HDROP>(++g_nextDrop);
    Drops()[drop] = Drop{paths, point};
  }
  if (PostMessageW(target, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0)) return true;
  DragFinish(drop);
  return false;
}

}  // namespace Platform
