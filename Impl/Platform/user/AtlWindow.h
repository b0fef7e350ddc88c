// The window library's window objects: a C++ object that owns one window and answers its messages
// through its message map. What the map does not handle goes to DefWindowProcW. The window class
// is named by the derived class (DECLARE_WND_CLASS_EX) and registered on its first Create.
#pragma once

#include <type_traits>

#include "Platform/user/Messages.h"
#include "Platform/user/UserTypes.h"
#include "Platform/user/Window.h"

namespace ATL {

class CMessageMap {
 public:
  // TRUE when the message was handled; `result` is then its answer.
  virtual BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                    DWORD mapId) = 0;

 protected:
  ~CMessageMap() = default;
};

template <DWORD Style = 0, DWORD ExStyle = 0>
class CWinTraits {
 public:
  static DWORD GetWndStyle(DWORD style) { return style == 0 ? Style : style; }
  static DWORD GetWndExStyle(DWORD exStyle) { return exStyle == 0 ? ExStyle : exStyle; }
};
typedef CWinTraits<WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0> CControlWinTraits;
typedef CWinTraits<WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, WS_EX_APPWINDOW | WS_EX_WINDOWEDGE>
    CFrameWinTraits;

struct CWndClassInfo {
  LPCWSTR name;
  UINT style;
  int background;  // a system colour index plus one, as class brushes are given
  // A superclass: the registered class whose window procedure gets what the map leaves, and
  // whose style and brush the new class takes.
  LPCWSTR baseName = nullptr;
};

#define DECLARE_WND_CLASS_EX(className, classStyle, backgroundColor) \
  static const ATL::CWndClassInfo& GetWndClassInfo() {                \
    static const ATL::CWndClassInfo info{className, classStyle, backgroundColor}; \
    return info;                                                      \
  }

class CWindow {
 public:
  HWND m_hWnd = nullptr;

  operator HWND() const { return m_hWnd; }
  BOOL IsWindow() const { return ::IsWindow(m_hWnd); }
  BOOL DestroyWindow() { return ::DestroyWindow(m_hWnd); }
};

#define DECLARE_WND_SUPERCLASS(className, baseClassName)                     \
  static const ATL::CWndClassInfo& GetWndClassInfo() {                      \
    static const ATL::CWndClassInfo info{className, 0, 0, baseClassName};   \
    return info;                                                            \
  }

// What every CWindowImpl shares: the window procedure that finds the object and its map.
class CWindowImplRoot : public CWindow, public CMessageMap {
 public:
  virtual ~CWindowImplRoot() = default;
  // After the window's last message (WM_NCDESTROY); the object may delete itself here.
  virtual void OnFinalMessage(HWND) {}
  // Whether a message that came from another process reaches the message map. Such a message
  // carries plain values only, never an object of this process, so by default only WM_COPYDATA
  // (its data copied by the window system) is taken; windows that are meant to be told more by
  // other programs widen this.
  virtual bool AcceptsFromOtherProcess(UINT message) const { return message == WM_COPYDATA; }

  // Takes over the messages of a window made elsewhere (of the calling thread): the map sees them
  // first, the window's previous procedure gets what it leaves. FALSE when this object already
  // has a window or the window is already subclassed by an object.
  BOOL SubclassWindow(HWND window);
  // Puts the previous procedure back when the window's procedure is still this object's; the
  // window, or null when there was none to give back. The window's WM_NCDESTROY does the same.
  HWND UnsubclassWindow();

 protected:
  HWND CreateOfClass(const CWndClassInfo& info, HWND parent, const RECT& rect, LPCWSTR title, DWORD style,
                     DWORD exStyle, HMENU menu, LPVOID param);
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcW(superProc_, m_hWnd, message, wParam, lParam);
  }

  WNDPROC superProc_ = &DefWindowProcW;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

template <class T, class TBase = CWindow, class TWinTraits = CControlWinTraits>
class CWindowImpl : public CWindowImplRoot {
  static_assert(std::is_same<TBase, CWindow>::value, "windows derive from CWindow");

 public:
  static DWORD GetWndStyle(DWORD style) { return TWinTraits::GetWndStyle(style); }
  static DWORD GetWndExStyle(DWORD exStyle) { return TWinTraits::GetWndExStyle(exStyle); }

  HWND Create(HWND parent, const RECT& rect, LPCWSTR title = nullptr, DWORD style = 0, DWORD exStyle = 0,
              HMENU menu = nullptr, LPVOID param = nullptr) {
    return CreateOfClass(T::GetWndClassInfo(), parent, rect, title, GetWndStyle(style), GetWndExStyle(exStyle),
                         menu, param);
  }
};

}  // namespace ATL
