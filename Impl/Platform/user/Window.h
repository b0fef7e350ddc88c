// Window classes and windows. A window belongs to the thread that created it; handles are
// numbers that rise and are never reused within the process. Every top-level window is also an
// endpoint that other processes of the same user find (FindWindowW) and message.
#pragma once

#include "Platform/user/UserTypes.h"

ATOM RegisterClassExW(const WNDCLASSEXW* windowClass);
ATOM RegisterClassW(const WNDCLASSW* windowClass);
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance);
BOOL GetClassInfoExW(HINSTANCE instance, LPCWSTR className, WNDCLASSEXW* windowClass);
int GetClassNameW(HWND window, LPWSTR buffer, int size);

// WM_NCCREATE and WM_CREATE are sent before it returns; WM_CREATE answering -1 destroys the
// window again and gives null. Without WS_CHILD, `parent` is the owner.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
inline HWND CreateWindowW(LPCWSTR className, LPCWSTR title, DWORD style, int x, int y, int width, int height,
                          HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  return CreateWindowExW(0, className, title, style, x, y, width, height, parent, menu, instance, param);
}
// Only on the window's own thread. Owned windows go first; then WM_DESTROY reaches the window and,
// after it, its children (which still exist while it handles it); WM_NCDESTROY reaches the children
// first and the window last.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcW(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

LONG_PTR GetWindowLongPtrW(HWND window, int index);
LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value);
LONG GetWindowLongW(HWND window, int index);
LONG SetWindowLongW(HWND window, int index, LONG value);
BOOL SetPropW(HWND window, LPCWSTR name, HANDLE value);
HANDLE GetPropW(HWND window, LPCWSTR name);
HANDLE RemovePropW(HWND window, LPCWSTR name);

BOOL SetWindowTextW(HWND window, LPCWSTR text);
int GetWindowTextW(HWND window, LPWSTR buffer, int size);
int GetWindowTextLengthW(HWND window);

// Only for a window of the calling thread. A new parent makes it a child (no longer reachable from
// other processes); null makes it a top-level window again. The previous parent, null when it
// was a top-level window (and on failure, with the last error set).
HWND SetParent(HWND window, HWND parent);
typedef BOOL (*WNDENUMPROC)(HWND window, LPARAM data);
// Every descendant of the parent, each child before its own children; stops when the callback
// answers FALSE.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM data);
HWND GetParent(HWND window);
// The window at a point of the screen: this process's uppermost shown top-level window there, then
// its deepest shown, enabled child under the point; null where none is.
HWND WindowFromPoint(POINT point);
HWND GetAncestor(HWND window, UINT flags);
HWND GetWindow(HWND window, UINT relation);
BOOL IsChild(HWND parent, HWND window);
int GetDlgCtrlID(HWND window);
HWND GetDlgItem(HWND dialog, int id);
DWORD GetWindowThreadProcessId(HWND window, LPDWORD processId);

// Top-level windows by class (case-insensitive) and/or title (exact); a null or empty argument
// matches any. Windows of this process come first, then those of the user's other processes.
HWND FindWindowW(LPCWSTR className, LPCWSTR title);
