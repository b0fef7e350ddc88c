#include "Platform/user/AtlWindow.h"

#include <cstdint>

#include "Platform/kernel/LastError.h"
#include "Platform/user/MessageQueue.h"

namespace ATL {

namespace {

const wchar_t kObjectProp[] = L"ATL.CWindowImpl";
// A subclassing object has a property of its own, so a window made by one object can be
// subclassed by another.
const wchar_t kSubclassProp[] = L"ATL.CWindowImpl.Subclass";

// The object whose window CreateWindowExW is making on this thread: its first message (the
// creation messages come before CreateWindowExW returns) binds it to the new handle.
thread_local CWindowImplRoot* creating = nullptr;

// The width or height of a rectangle, wrapping as the system's does: the default rectangle
// {CW_USEDEFAULT, CW_USEDEFAULT, 0, 0} gives CW_USEDEFAULT, the default size.
int Extent(int from, int to) {
  return static_cast<int>(static_cast<uint32_t>(to) - static_cast<uint32_t>(from));
}

}  // namespace

HWND CWindowImplRoot::CreateOfClass(const CWndClassInfo& info, HWND parent, const RECT& rect, LPCWSTR title,
                                    DWORD style, DWORD exStyle, HMENU menu, LPVOID param) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  if (info.baseName) {
    if (!GetClassInfoExW(nullptr, info.baseName, &wc)) return nullptr;
    superProc_ = wc.lpfnWndProc;
  } else {
    wc.style = info.style;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(info.background));
  }
  wc.lpfnWndProc = WindowProc;
  wc.lpszClassName = info.name;
  if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return nullptr;
  creating = this;
  HWND window = CreateWindowExW(exStyle, info.name, title, style, rect.left, rect.top, Extent(rect.left, rect.right),
                                Extent(rect.top, rect.bottom), parent, menu, nullptr, param);
  creating = nullptr;
  return window;
}

LRESULT CALLBACK CWindowImplRoot::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = static_cast<CWindowImplRoot*>(GetPropW(window, kObjectProp));
  if (!self) {
    self = creating;
    if (!self) return DefWindowProcW(window, message, wParam, lParam);
    creating = nullptr;
    self->m_hWnd = window;
    SetPropW(window, kObjectProp, self);
  }
  return self->Dispatch(window, message, wParam, lParam);
}

LRESULT CWindowImplRoot::Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (Platform::CurrentMessageOrigin().otherProcess && !AcceptsFromOtherProcess(message))
    return CallWindowProcW(superProc_, window, message, wParam, lParam);
  LRESULT result = 0;
  const BOOL handled = ProcessWindowMessage(window, message, wParam, lParam, result, 0);
  if (!handled) result = CallWindowProcW(superProc_, window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    const bool subclassed = GetPropW(window, kSubclassProp) == this;
    if (subclassed) SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(superProc_));
    RemovePropW(window, subclassed ? kSubclassProp : kObjectProp);
    m_hWnd = nullptr;
    if (!subclassed) OnFinalMessage(window);
  }
  return result;
}

LRESULT CALLBACK CWindowImplRoot::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = static_cast<CWindowImplRoot*>(GetPropW(window, kSubclassProp));
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  return self->Dispatch(window, message, wParam, lParam);
}

BOOL CWindowImplRoot::SubclassWindow(HWND window) {
  if (m_hWnd || !::IsWindow(window) || GetPropW(window, kSubclassProp)) return FALSE;
  SetPropW(window, kSubclassProp, this);
  superProc_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWindowImplRoot::SubclassProc)));
  m_hWnd = window;
  return TRUE;
}

HWND CWindowImplRoot::UnsubclassWindow() {
  HWND window = m_hWnd;
  if (!window || GetPropW(window, kSubclassProp) != this) return nullptr;
  if (GetWindowLongPtrW(window, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(&CWindowImplRoot::SubclassProc))
    return nullptr;
  SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(superProc_));
  RemovePropW(window, kSubclassProp);
  superProc_ = &DefWindowProcW;
  m_hWnd = nullptr;
  return window;
}

}  // namespace ATL
