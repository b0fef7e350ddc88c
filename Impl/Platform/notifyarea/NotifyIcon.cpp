#include "Platform/notifyarea/NotifyIcon.h"

#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "Platform/kernel/LastError.h"
#include "Platform/notifyarea/ShownIcon.h"
#include "Platform/user/Window.h"

namespace {

struct Icon {
  Platform::NotifyIconState state;
  std::unique_ptr<Platform::notifyarea::ShownIcon> shown;
};

using Key = std::pair<HWND, UINT>;

std::mutex g_lock;
bool g_headlessArea = true;

std::map<Key, Icon>& Icons() {
  static auto* icons = new std::map<Key, Icon>;
  return *icons;
}

// The oldest record size the fields read here fit in: the one with the balloon texts.
const DWORD kSmallestRecord = 936;
const size_t kTipLength = 127;

std::wstring TipOf(const NOTIFYICONDATAW& data) {
  size_t length = 0;
  while (length < kTipLength && data.szTip[length]) ++length;
  return std::wstring(data.szTip, length);
}

void Apply(const NOTIFYICONDATAW& data, Platform::NotifyIconState& state) {
  if (data.uFlags & NIF_MESSAGE) state.callbackMessage = data.uCallbackMessage;
  if (data.uFlags & NIF_ICON) state.icon = data.hIcon;
  if (data.uFlags & NIF_TIP) state.tip = TipOf(data);
}

bool Exists(const Key& key) {
  std::lock_guard<std::mutex> guard(g_lock);
  return Icons().count(key) != 0;
}

BOOL Add(const NOTIFYICONDATAW& data) {
  const Key key{data.hWnd, data.uID};
  if (!IsWindow(data.hWnd) || Exists(key)) return FALSE;
  Icon icon;
  Apply(data, icon.state);
  if (Platform::notifyarea::ShowsOnDisplay()) {
    const Platform::notifyarea::IconOwner owner{data.hWnd, data.uID, icon.state.callbackMessage};
    icon.shown = Platform::notifyarea::ShowIcon(owner, icon.state.icon, icon.state.tip, &icon.state.area);
    if (!icon.shown) return FALSE;
  } else {
    std::lock_guard<std::mutex> guard(g_lock);
    if (!g_headlessArea) return FALSE;
    icon.state.area = Platform::NotifyArea::kHeadless;
  }
  icon.state.present = true;
  std::lock_guard<std::mutex> guard(g_lock);
  Icons()[key] = std::move(icon);
  return TRUE;
}

}  // namespace

BOOL Shell_NotifyIconW(DWORD message, NOTIFYICONDATAW* data) {
  if (!data || data->cbSize < kSmallestRecord) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The display's calls re-enter (a status notifier asks its window for the menu), so the lock
  // covers only the records, never a call out.
  if (message == NIM_ADD) return Add(*data);
  std::unique_lock<std::mutex> guard(g_lock);
  auto it = Icons().find(Key{data->hWnd, data->uID});
  if (it == Icons().end()) return FALSE;
  if (message == NIM_DELETE) {
    std::unique_ptr<Platform::notifyarea::ShownIcon> shown = std::move(it->second.shown);
    Icons().erase(it);
    guard.unlock();
    return TRUE;
  }
  if (message != NIM_MODIFY) return FALSE;
  Apply(*data, it->second.state);
  Platform::notifyarea::ShownIcon* shown = it->second.shown.get();
  const HICON icon = it->second.state.icon;
  const std::wstring tip = it->second.state.tip;
  guard.unlock();
  if (shown) shown->Update(icon, tip);
  return TRUE;
}

namespace Platform {

NotifyIconState NotifyIconOf(HWND window, UINT id) {
  std::lock_guard<std::mutex> guard(g_lock);
  auto it = Icons().find(Key{window, id});
  return it == Icons().end() ? NotifyIconState() : it->second.state;
}

void SetHeadlessNotifyArea(bool present) {
  std::lock_guard<std::mutex> guard(g_lock);
  g_headlessArea = present;
}

}  // namespace Platform
