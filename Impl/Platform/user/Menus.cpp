#include "Platform/user/Menus.h"

#include <map>
#include <memory>
#include <mutex>

#include "Platform/kernel/LastError.h"
#include "Platform/user/Dialogs.h"
#include "Platform/user/Display.h"
#include "Platform/user/MessageQueue.h"
#include "Platform/user/Messages.h"

namespace {

struct Menu {
  std::vector<Platform::MenuItem> items;
};

std::mutex g_menuLock;
ULONG_PTR g_nextMenu = 0x4D00;

std::map<HMENU, Menu>& Menus() {
  static auto* menus = new std::map<HMENU, Menu>;
  return *menus;
}

Menu* Find(HMENU menu) {
  auto it = Menus().find(menu);
  if (it != Menus().end()) return &it->second;
  SetLastError(ERROR_INVALID_MENU_HANDLE);
  return nullptr;
}

HMENU NewMenu() {
  std::lock_guard<std::mutex> guard(g_menuLock);
  const HMENU menu = reinterpret_cast<HMENU>(++g_nextMenu);
  Menus()[menu];
  return menu;
}

// The item that `item` names, looked for in sub-menus too when by command; null when none.
Platform::MenuItem* ItemOf(HMENU menu, UINT item, UINT flags) {
  Menu* m = Find(menu);
  if (!m) return nullptr;
  if (flags & MF_BYPOSITION) return item < m->items.size() ? &m->items[item] : nullptr;
  for (Platform::MenuItem& entry : m->items) {
    if (!(entry.state & (MF_POPUP | MF_SEPARATOR)) && entry.id == item) return &entry;
    if (entry.state & MF_POPUP)
      if (Platform::MenuItem* inner = ItemOf(entry.popup, item, flags)) return inner;
  }
  return nullptr;
}

DWORD ChangeState(HMENU menu, UINT item, UINT flags, UINT bits) {
  std::lock_guard<std::mutex> guard(g_menuLock);
  Platform::MenuItem* entry = ItemOf(menu, item, flags);
  if (!entry) return static_cast<DWORD>(-1);
  const DWORD previous = entry->state & bits;
  entry->state = (entry->state & ~bits) | (flags & bits);
  return previous;
}

void DestroyLocked(HMENU menu) {
  auto it = Menus().find(menu);
  if (it == Menus().end()) return;
  std::vector<Platform::MenuItem> items = std::move(it->second.items);
  Menus().erase(it);
  for (const Platform::MenuItem& entry : items)
    if (entry.state & MF_POPUP) DestroyLocked(entry.popup);
}

struct Capture {
  HWND owner;
  bool caught = false;
  std::vector<Platform::MenuCopy> items;
};

thread_local Capture* t_capture = nullptr;

std::vector<Platform::MenuCopy> CopyLocked(HMENU menu) {
  std::vector<Platform::MenuCopy> copies;
  const Menu* m = Find(menu);
  if (!m) return copies;
  for (const Platform::MenuItem& entry : m->items) {
    copies.push_back({entry, {}});
    if (entry.state & MF_POPUP) copies.back().children = CopyLocked(entry.popup);
  }
  return copies;
}

// Whether a user could choose the command: an enabled item of the menu or of a sub-menu.
bool Choosable(HMENU menu, UINT command) {
  std::lock_guard<std::mutex> guard(g_menuLock);
  const Platform::MenuItem* entry = command ? ItemOf(menu, command, MF_BYCOMMAND) : nullptr;
  return entry && !(entry->state & (MF_GRAYED | MF_DISABLED));
}

}  // namespace

HMENU CreatePopupMenu() { return NewMenu(); }

HMENU CreateMenu() { return NewMenu(); }

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR item, LPCWSTR text) {
  std::lock_guard<std::mutex> guard(g_menuLock);
  Menu* m = Find(menu);
  if (!m) return FALSE;
  Platform::MenuItem entry{0, text && !(flags & MF_SEPARATOR) ? text : L"",
                           flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR), nullptr};
  if (flags & MF_POPUP) {
    entry.popup = reinterpret_cast<HMENU>(item);
    if (!Find(entry.popup)) return FALSE;
  } else if (!(flags & MF_SEPARATOR)) {
    entry.id = static_cast<UINT>(item);
  }
  m->items.push_back(std::move(entry));
  return TRUE;
}

DWORD EnableMenuItem(HMENU menu, UINT item, UINT flags) { return ChangeState(menu, item, flags, MF_GRAYED | MF_DISABLED); }

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) { return ChangeState(menu, item, flags, MF_CHECKED); }

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  std::lock_guard<std::mutex> guard(g_menuLock);
  const Platform::MenuItem* entry = ItemOf(menu, item, flags);
  return entry ? entry->state : static_cast<UINT>(-1);
}

int GetMenuItemCount(HMENU menu) {
  std::lock_guard<std::mutex> guard(g_menuLock);
  const Menu* m = Find(menu);
  return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  std::lock_guard<std::mutex> guard(g_menuLock);
  const Platform::MenuItem* entry = position < 0 ? nullptr : ItemOf(menu, static_cast<UINT>(position), MF_BYPOSITION);
  if (!entry || (entry->state & MF_POPUP)) return static_cast<UINT>(-1);
  return entry->id;
}

HMENU GetSubMenu(HMENU menu, int position) {
  std::lock_guard<std::mutex> guard(g_menuLock);
  const Platform::MenuItem* entry = position < 0 ? nullptr : ItemOf(menu, static_cast<UINT>(position), MF_BYPOSITION);
  return entry && (entry->state & MF_POPUP) ? entry->popup : nullptr;
}

BOOL DestroyMenu(HMENU menu) {
  std::lock_guard<std::mutex> guard(g_menuLock);
  if (!Find(menu)) return FALSE;
  DestroyLocked(menu);
  return TRUE;
}

BOOL IsMenu(HMENU menu) {
  std::lock_guard<std::mutex> guard(g_menuLock);
  return Menus().count(menu) ? TRUE : FALSE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  if (!IsMenu(menu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  if (t_capture && t_capture->owner == owner && !t_capture->caught) {
    std::lock_guard<std::mutex> guard(g_menuLock);
    t_capture->items = CopyLocked(menu);
    t_capture->caught = true;
    return flags & TPM_RETURNCMD ? FALSE : TRUE;
  }
  Platform::DialogRequest request{L"TrackPopupMenu", owner, L"", L"", flags};
  request.menu = menu;
  request.point = POINT{x, y};
  UINT chosen = 0;
  if (Platform::HasDialogHook() || !Platform::IsDisplayThread()) {
    chosen = static_cast<UINT>(Platform::AnswerDialog(request, 0));
  } else {
    chosen = Platform::user::TrackDisplayMenu(menu, x, y, owner);
  }
  if (!Choosable(menu, chosen)) chosen = 0;
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
  if (chosen && !(flags & TPM_NONOTIFY)) PostMessageW(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
  return TRUE;
}

namespace Platform {

std::vector<MenuItem> MenuItems(HMENU menu) {
  std::lock_guard<std::mutex> guard(g_menuLock);
  const Menu* m = Find(menu);
  return m ? m->items : std::vector<MenuItem>();
}

std::vector<MenuCopy> CopyMenu(HMENU menu) {
  std::lock_guard<std::mutex> guard(g_menuLock);
  return CopyLocked(menu);
}

std::vector<MenuCopy> CaptureMenu(HWND owner, const std::function<void()>& ask) {
  Capture capture{owner, false, {}};
  Capture* outer = t_capture;
  t_capture = &capture;
  ask();
  t_capture = outer;
  return std::move(capture.items);
}

}  // namespace Platform
