#include "Platform/htmlayout/WindowApi.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/htmlayout/CaretBlink.h"
#include "Platform/htmlayout/Dom.h"
#include "Platform/htmlayout/HTMLayout.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/htmlayout/WindowLink.h"
#include "Platform/user/Display.h"
#include "Platform/user/MessageQueue.h"
#include "Platform/user/Paint.h"
#include "Platform/user/WindowState.h"
#include "Platform/user/Window.h"

namespace Platform {
namespace Html {
namespace {

struct Engines {
  std::mutex lock;
  std::map<HWND, std::unique_ptr<Engine>> byWindow;
};

Engines& All() {
  static Engines* engines = new Engines;
  return *engines;
}

// Before the display's loop waits: pages of this thread's shown windows that changed since they
// were painted are painted again, whether or not the code asked for it.
void RepaintChanged() {
  std::vector<Engine*> shown;
  {
    Engines& all = All();
    std::lock_guard<std::mutex> guard(all.lock);
    for (auto& entry : all.byWindow) {
      if (Platform::Html::OwnedHere(entry.first) && IsWindowVisible(entry.first)) shown.push_back(entry.second.get());
    }
  }
  for (Engine* engine : shown) engine->RepaintIfChanged();
}

// The display's query for tests: the first shown element matching the selector in the pages of
// the window and of its child windows (the window's own first), its border box on the screen and
// its text.
std::string AnswerDisplayQuery(HWND window, const std::string& selector) {
  std::vector<HWND> windows;
  {
    Engines& all = All();
    std::lock_guard<std::mutex> guard(all.lock);
    for (auto& entry : all.byWindow) {
      HWND w = entry.first;
      if (!Platform::Html::OwnedHere(w) || !IsWindowVisible(w) || (w != window && !IsChild(window, w))) continue;
      if (w == window) windows.insert(windows.begin(), w);
      else windows.push_back(w);
    }
  }
  for (HWND w : windows) {
    htmlayout::dom::element root = htmlayout::dom::element::root_element(w);
    if (!root.is_valid()) continue;
    Engine* engine = EngineOf(w);
    for (const htmlayout::dom::element& found : root.find_all("%s", selector.c_str())) {
      // An element of a shown pop-up is where the pop-up's own window shows it.
      const RECT box = engine->ScreenBox(static_cast<Node*>(static_cast<HELEMENT>(found)));
      if (box.right <= box.left || box.bottom <= box.top) continue;
      return std::to_string(box.left) + " " + std::to_string(box.top) + " " + std::to_string(box.right - box.left) +
             " " + std::to_string(box.bottom - box.top) + " " + Platform::WideToUtf8(found.text());
    }
  }
  return std::string();
}

Engine* Make(HWND window) {
  static std::once_flag watching;
  std::call_once(watching, [] {
    Platform::AddDisplayIdleCheck(&RepaintChanged);
    Platform::SetDisplayQueryAnswer(&AnswerDisplayQuery);
  });
  Engines& all = All();
  std::lock_guard<std::mutex> guard(all.lock);
  std::unique_ptr<Engine>& engine = all.byWindow[window];
  if (!engine) engine = std::make_unique<Engine>(window);
  return engine.get();
}

void Forget(HWND window) {
  std::unique_ptr<Engine> gone;
  {
    Engines& all = All();
    std::lock_guard<std::mutex> guard(all.lock);
    auto it = all.byWindow.find(window);
    if (it == all.byWindow.end()) return;
    gone = std::move(it->second);
    all.byWindow.erase(it);
  }
}

// Pop-ups close when their page's window is no longer in the active one: the pages of the window
// and of its child windows (a frame's views).
void HidePopupsWithin(HWND window) {
  std::vector<HWND> windows;
  {
    Engines& all = All();
    std::lock_guard<std::mutex> guard(all.lock);
    for (auto& entry : all.byWindow) {
      if (entry.first == window || IsChild(window, entry.first)) windows.push_back(entry.first);
    }
  }
  for (HWND w : windows) {
    if (Engine* engine = EngineOf(w)) engine->HidePopups();
  }
}

// Keys go to the pop-up shown last, else to the focused element, else to the page's root.
BOOL Key(Engine* engine, UINT cmd, WPARAM key) {
  Node* target = engine->TopPopup() ? engine->TopPopup() : engine->focus() ? engine->focus() : engine->root();
  if (!target) return FALSE;
  KEY_PARAMS params{cmd, target, static_cast<UINT>(key), engine->keyboardState};
  return Engine::Dispatch(engine, HANDLE_KEY, target, &params, params.cmd);
}

UINT ModifierOf(WPARAM key) {
  switch (key) {
    case VK_SHIFT:
      return SHIFT_KEY_PRESSED;
    case VK_CONTROL:
      return CONTROL_KEY_PRESSED;
    case VK_MENU:
      return ALT_KEY_PRESSED;
    default:
      return 0;
  }
}

// The modifier keys follow their own key messages; every mouse message says again which of
// Shift and Ctrl are down, so a release the window never saw does not stick.
void TrackModifiers(Engine* engine, UINT msg, WPARAM wParam) {
  UINT& state = engine->keyboardState;
  if (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) {
    state |= ModifierOf(wParam);
  } else if (msg == WM_KEYUP || msg == WM_SYSKEYUP) {
    state &= ~ModifierOf(wParam);
  } else if (msg == WM_KILLFOCUS) {
    state = 0;
  } else if (msg >= WM_MOUSEMOVE && msg <= WM_MOUSEWHEEL) {
    state = (state & ALT_KEY_PRESSED) | ((wParam & MK_SHIFT) ? SHIFT_KEY_PRESSED : 0u) |
            ((wParam & MK_CONTROL) ? CONTROL_KEY_PRESSED : 0u);
  }
}

// A press that gave an element of a child page the focus gives that page the keyboard, as a
// control takes it on a click: else the keys went on to the window that held it before (the
// top-level page), and an edit field of the child page took no typing.
void TakeKeyboardOnPress(HWND hwnd, const Engine* engine, UINT msg) {
  if (msg != WM_LBUTTONDOWN && msg != WM_RBUTTONDOWN && msg != WM_LBUTTONDBLCLK) return;
  if (!engine->focus() || GetFocus() == hwnd || !(GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD)) return;
  SetFocus(hwnd);
}

}  // namespace

Engine* EngineOf(HWND window) {
  Engines& all = All();
  std::lock_guard<std::mutex> guard(all.lock);
  auto it = all.byWindow.find(window);
  return it == all.byWindow.end() ? nullptr : it->second.get();
}

UINT PostedEventsMessage() {
  static const UINT message = RegisterWindowMessageW(L"HTMLayout.PostedEvents");
  return message;
}

}  // namespace Html
}  // namespace Platform

using Platform::Html::Engine;
using Platform::Html::EngineOf;

LPCWSTR HTMLayoutClassNameW() {
  static const wchar_t kName[] = L"HTMLayout";
  static std::once_flag registered;
  std::call_once(registered, [] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    windowClass.lpfnWndProc = &HTMLayoutProc;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_WINDOW + 1));
    windowClass.lpszClassName = kName;
    RegisterClassExW(&windowClass);
  });
  return kName;
}

LRESULT CALLBACK HTMLayoutProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  BOOL handled = FALSE;
  LRESULT result = HTMLayoutProcND(hwnd, msg, wParam, lParam, &handled);
  return handled ? result : DefWindowProcW(hwnd, msg, wParam, lParam);
}

LRESULT HTMLayoutProcND(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, BOOL* pbHandled) {
  BOOL ignored = FALSE;
  BOOL& handled = pbHandled ? *pbHandled : ignored;
  handled = FALSE;
  if (msg == WM_NCDESTROY) {
    Platform::Html::Forget(hwnd);
    return 0;
  }
  Engine* engine = Platform::Html::Make(hwnd);
  if (msg == Platform::Html::PostedEventsMessage()) {
    engine->RunPosted();
    handled = TRUE;
    return 0;
  }
  Platform::Html::TrackModifiers(engine, msg, wParam);
  switch (msg) {
    case WM_PAINT:
      if (cairo_t* cr = Platform::PaintContext()) {
        const SIZE size = Platform::Html::ClientSize(hwnd);
        engine->Paint(cr, size.cx, size.cy);
        handled = TRUE;
      }
      break;
    case WM_SIZE:
      engine->PlaceControls();
      break;
    case WM_TIMER:
      if (wParam != Platform::Html::kCaretTimer) break;
      Platform::Html::CaretTick(engine);
      handled = TRUE;
      break;
    case WM_DESTROY:
      engine->Unload();
      break;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) Platform::Html::HidePopupsWithin(hwnd);
      break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      handled = engine->OnMouse(msg, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) ? TRUE : FALSE;
      Platform::Html::TakeKeyboardOnPress(hwnd, engine, msg);
      break;
    case WM_MOUSEWHEEL: {
      POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ScreenToClient(hwnd, &point);
      handled = engine->OnWheel(point, static_cast<SHORT>(HIWORD(wParam))) ? TRUE : FALSE;
      break;
    }
    case WM_KEYDOWN:
      handled = Platform::Html::Key(engine, KEY_DOWN, wParam);
      break;
    case WM_KEYUP:
      handled = Platform::Html::Key(engine, KEY_UP, wParam);
      break;
    case WM_CHAR:
      handled = Platform::Html::Key(engine, KEY_CHAR, wParam);
      break;
    default:
      break;
  }
  return 0;
}

BOOL HTMLayoutLoadHtmlEx(HWND hwnd, LPCBYTE html, UINT htmlSize, LPCWSTR baseUrl) {
  Engine* engine = EngineOf(hwnd);
  if (!engine || !html) return FALSE;
  return engine->Load(std::string(reinterpret_cast<const char*>(html), htmlSize), baseUrl ? baseUrl : L"") ? TRUE : FALSE;
}

BOOL HTMLayoutLoadHtml(HWND hwnd, LPCBYTE html, UINT htmlSize) { return HTMLayoutLoadHtmlEx(hwnd, html, htmlSize, nullptr); }

BOOL HTMLayoutLoadFile(HWND hwnd, LPCWSTR filename) {
  Engine* engine = EngineOf(hwnd);
  return engine && filename && engine->LoadFile(filename) ? TRUE : FALSE;
}

BOOL HTMLayoutSetMediaType(HWND hwnd, LPCWSTR mediaType) {
  Engine* engine = EngineOf(hwnd);
  if (!engine || !mediaType) return FALSE;
  engine->SetMediaType(mediaType);
  return TRUE;
}

void HTMLayoutSetCallback(HWND hwnd, LPHTMLAYOUT_NOTIFY callback, LPVOID callbackParam) {
  if (Engine* engine = EngineOf(hwnd)) engine->SetCallback(callback, callbackParam);
}

BOOL HTMLayoutDataReady(HWND hwnd, LPCWSTR uri, LPBYTE data, DWORD dataLength) {
  Engine* engine = EngineOf(hwnd);
  return engine && uri ? engine->DataReady(uri, data, dataLength) : FALSE;
}

UINT HTMLayoutGetMinWidth(HWND hwnd) {
  Engine* engine = EngineOf(hwnd);
  return engine ? engine->MinWidth() : 0;
}

UINT HTMLayoutGetMinHeight(HWND hwnd, UINT width) {
  Engine* engine = EngineOf(hwnd);
  return engine ? engine->MinHeight(static_cast<int>(width)) : 0;
}

HLDOM_RESULT HTMLayoutGetRootElement(HWND hwnd, HELEMENT* phe) {
  if (!phe) return HLDOM_INVALID_PARAMETER;
  Engine* engine = EngineOf(hwnd);
  if (!engine) return HLDOM_INVALID_HWND;
  *phe = engine->root();
  return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutGetFocusElement(HWND hwnd, HELEMENT* phe) {
  if (!phe) return HLDOM_INVALID_PARAMETER;
  Engine* engine = EngineOf(hwnd);
  if (!engine) return HLDOM_INVALID_HWND;
  *phe = engine->focus();
  return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutWindowAttachEventHandler(HWND hwnd, LPELEMENT_EVENT_PROC pep, LPVOID tag, UINT subscription) {
  Engine* engine = EngineOf(hwnd);
  if (!engine) return HLDOM_INVALID_HWND;
  if (!pep) return HLDOM_INVALID_PARAMETER;
  engine->AttachWindowHandler(pep, tag, subscription);
  return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutWindowDetachEventHandler(HWND hwnd, LPELEMENT_EVENT_PROC pep, LPVOID tag) {
  Engine* engine = EngineOf(hwnd);
  if (!engine) return HLDOM_INVALID_HWND;
  engine->DetachWindowHandler(pep, tag);
  return HLDOM_OK;
}
