#include "Platform/user/AtlWindow.h"

#include <cstdint>

#include "Platform/kernel/LastError.h"
#include "Platform/user/MessageQueue.h"

namespace ATL {

namespace {

const wchar_t kObjectProp[] = L"ATL.CWindowImpl";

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
  if (Platform::CurrentMessageOrigin().otherProcess && !self->AcceptsFromOtherProcess(message))
    return CallWindowProcW(self->superProc_, window, message, wParam, lParam);
  LRESULT result = 0;
  const BOOL handled = self->ProcessWindowMessage(window, message, wParam, lParam, result, 0);
  if (!handled) result = CallWindowProcW(self->superProc_, window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    RemovePropW(window, kObjectProp);
    self->m_hWnd = nullptr;
    self->OnFinalMessage(window);
  }
  return result;
}

}  // namespace ATL
