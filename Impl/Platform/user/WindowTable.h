// Inside the window system: the process's window classes and windows. Every field of a class or
// window is read and written under TableLock(); window procedures are never called with it held.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/gdi/Regions.h"
#include "Platform/user/ScrollBars.h"
#include "Platform/user/UserTypes.h"

namespace Platform {
namespace user {

class ThreadQueue;

struct WindowClass {
  ATOM atom = 0;
  std::wstring name;
  WNDCLASSEXW info{};  // lpszClassName points at `name`
};

struct Window {
  HWND handle = nullptr;
  std::shared_ptr<WindowClass> windowClass;
  WNDPROC proc = nullptr;
  std::wstring title;
  HWND parent = nullptr;  // children only
  HWND owner = nullptr;   // top-level windows only
  DWORD style = 0;
  DWORD exStyle = 0;
  UINT_PTR id = 0;
  HINSTANCE instance = nullptr;
  RECT rect{};  // relative to the parent's client area; screen coordinates for top-level windows
  bool visible = false;
  bool minimized = false;
  bool maximized = false;
  bool enabled = true;
  bool destroying = false;
  bool leftShown = false;  // a top-level window that was on show when its destruction began
  LONG_PTR userData = 0;
  std::vector<BYTE> extra;
  std::map<std::wstring, HANDLE> props;
  HRGN region = nullptr;  // the window's own once SetWindowRgn gave it; null is the whole window
  HICON icon = nullptr;   // WM_SETICON's big icon, the caller's
  bool urgent = false;    // FlashWindowEx asked for the user's attention
  SCROLLINFO scrollBars[2]{};  // SB_HORZ, SB_VERT
  uint64_t zOrder = 0;  // higher is nearer the top
  DWORD threadId = 0;
  std::shared_ptr<ThreadQueue> queue;
  // Own top-level windows: the name of their endpoint. Proxies: the remote window they stand for.
  std::string endpoint;
  bool remote = false;
  // Another program's top-level X window that this handle stands for (remote too, so the paths
  // of our own windows and of proxies pass it by); 0 for the others.
  unsigned long foreign = 0;
  // Such a window held in one of ours (`parent`): where the parent's client area lay in the X
  // window that holds it when it was last placed, and whether it was hidden because a window
  // above it in ours was.
  POINT foreignOrigin{};
  bool foreignHidden = false;
};

// The desktop window's handle: no window of the table, it stands for the screen.
HWND DesktopWindow();

std::mutex& TableLock();

// All below: with TableLock() held.
Window* FindLocked(HWND window);
// Ascending handle order, which is creation order.
const std::map<uintptr_t, std::shared_ptr<Window>>& WindowsLocked();
Window& AddWindowLocked(std::shared_ptr<Window> window);  // gives it a fresh handle
void RemoveWindowLocked(HWND window);
uint64_t NextZOrderLocked();
std::shared_ptr<WindowClass> FindClassLocked(LPCWSTR nameOrAtom);
bool AddClassLocked(std::shared_ptr<WindowClass> windowClass);  // false when the name is taken
// The standard edit control's class (EditControl.cpp).
WNDCLASSEXW EditClassInfo();
bool RemoveClassLocked(LPCWSTR nameOrAtom);
HWND& ForegroundLocked();

// Case-insensitive equality of names (classes, registered messages).
bool SameName(const std::wstring& a, const std::wstring& b);
std::wstring FoldName(const std::wstring& name);

// Takes the lock: the window's thread, 0 when it is not a local window.
DWORD OwnerThread(HWND window);
// Takes the lock: whether the window is a live window of the calling thread; when not, the last
// error tells why.
bool IsOwnWindow(HWND window);

// A thread ended: its windows go without messages, their endpoints with them.
void DropThreadWindows(DWORD threadId);

}  // namespace user
}  // namespace Platform
