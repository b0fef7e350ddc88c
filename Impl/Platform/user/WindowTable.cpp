#include "Platform/user/WindowTable.h"

#include <cwctype>

#include "Platform/gdi/Gdi.h"
#include "Platform/kernel/LastError.h"
#include "Platform/kernel/Threads.h"

namespace Platform {
namespace user {
namespace {

// Window handles start well away from small numbers that code may use as flags.
constexpr uintptr_t kFirstHandle = 0x10010;
// Atoms of registered classes, as on Windows.
constexpr ATOM kFirstAtom = 0xC000;

struct Table {
  std::mutex lock;
  std::map<uintptr_t, std::shared_ptr<Window>> windows;
  uintptr_t nextHandle = kFirstHandle;
  uint64_t nextZOrder = 0;
  std::map<std::wstring, std::shared_ptr<WindowClass>> classes;  // by folded name
  ATOM nextAtom = kFirstAtom;
  HWND foreground = nullptr;
};

// Never destroyed: windows may still be looked up while the process exits.
Table& TheTable() {
  static Table* table = new Table;
  return *table;
}

}  // namespace

HWND DesktopWindow() { return reinterpret_cast<HWND>(kFirstHandle - 4); }

std::mutex& TableLock() { return TheTable().lock; }

Window* FindLocked(HWND window) {
  auto& windows = TheTable().windows;
  auto it = windows.find(reinterpret_cast<uintptr_t>(window));
  return it == windows.end() ? nullptr : it->second.get();
}

const std::map<uintptr_t, std::shared_ptr<Window>>& WindowsLocked() { return TheTable().windows; }

Window& AddWindowLocked(std::shared_ptr<Window> window) {
  Table& table = TheTable();
  const uintptr_t handle = table.nextHandle;
  ++table.nextHandle;
  window->handle = reinterpret_cast<HWND>(handle);
  window->zOrder = ++table.nextZOrder;
  Window& added = *window;
  table.windows.emplace(handle, std::move(window));
  return added;
}

void RemoveWindowLocked(HWND window) {
  Table& table = TheTable();
  auto it = table.windows.find(reinterpret_cast<uintptr_t>(window));
  if (it != table.windows.end()) {
    // The region became the window's when it was set, so it goes with the window.
    if (it->second->region) DeleteObject(reinterpret_cast<HGDIOBJ>(it->second->region));
    table.windows.erase(it);
  }
  if (table.foreground == window) table.foreground = nullptr;
}

uint64_t NextZOrderLocked() { return ++TheTable().nextZOrder; }

std::shared_ptr<WindowClass> FindClassLocked(LPCWSTR nameOrAtom) {
  if (!nameOrAtom) return nullptr;
  Table& table = TheTable();
  if (IS_INTRESOURCE(nameOrAtom)) {
    const ATOM atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(nameOrAtom));
    for (auto& entry : table.classes) {
      if (entry.second->atom == atom) return entry.second;
    }
    return nullptr;
  }
  const std::wstring key = FoldName(nameOrAtom);
  auto it = table.classes.find(key);
  if (it != table.classes.end()) return it->second;
  // The system's own control classes exist in every process without being registered.
  if (key != L"edit") return nullptr;
  auto edit = std::make_shared<WindowClass>();
  edit->name = L"Edit";
  edit->info = EditClassInfo();
  AddClassLocked(edit);
  return edit;
}

bool AddClassLocked(std::shared_ptr<WindowClass> windowClass) {
  Table& table = TheTable();
  const std::wstring key = FoldName(windowClass->name);
  if (table.classes.count(key)) return false;
  windowClass->atom = table.nextAtom++;
  windowClass->info.lpszClassName = windowClass->name.c_str();
  table.classes.emplace(key, std::move(windowClass));
  return true;
}

bool RemoveClassLocked(LPCWSTR nameOrAtom) {
  std::shared_ptr<WindowClass> found = FindClassLocked(nameOrAtom);
  if (!found) return false;
  TheTable().classes.erase(FoldName(found->name));
  return true;
}

HWND& ForegroundLocked() { return TheTable().foreground; }

std::wstring FoldName(const std::wstring& name) {
  std::wstring folded(name);
  for (wchar_t& c : folded) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  return folded;
}

bool SameName(const std::wstring& a, const std::wstring& b) { return FoldName(a) == FoldName(b); }

DWORD OwnerThread(HWND window) {
  std::lock_guard<std::mutex> guard(TableLock());
  Window* found = FindLocked(window);
  return found && !found->remote ? found->threadId : 0;
}

bool IsOwnWindow(HWND window) {
  const DWORD owner = OwnerThread(window);
  if (owner == 0) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  if (owner != GetCurrentThreadId()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  return true;
}

}  // namespace user
}  // namespace Platform
