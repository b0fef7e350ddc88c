// The frame window of every top-level HTML window: it registers with the core while it exists,
// answers frame queries with its kind and its view's keys, closes on the core's close and passes
// every other message to its view. `View` gives the frame kind (View::kFrameKind) and the keys;
// `Policy` the placement and styles:
//   static BOOL GetFrameRect(RECT& rect);  // the initial rectangle; FALSE opens no window
//   static DWORD GetWndStyle(); static DWORD GetWndExStyle();
//   static bool RegisterWithCore();
#pragma once

#include "Platform/user/AtlWindow.h"
#include "Platform/user/WindowState.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/events/UiEvents.h"

namespace htmlayout {

template <class View, class Policy>
class CHTMLFrameT : public ATL::CWindowImpl<CHTMLFrameT<View, Policy>, ATL::CWindow, ATL::CWinTraits<0x06CF0000, 0x40100>> {
 public:
  DECLARE_WND_CLASS_EX(L"CHTMLFrame", CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, COLOR_WINDOW + 1)

  // The open frame of this kind that answers the keys, unchanged; otherwise a new one, shown with
  // `show`. Null when the view refused its keys or no window could be made.
  static HWND OpenFrame(HWND owner, int key1, int key2, const wchar_t* text, int show) {
    if (HWND open = Tessel::Instance()->QueryFrame(View::kFrameKind, key1, key2, text)) return open;
    auto* frame = new CHTMLFrameT();
    RECT rect{0, 0, 0, 0};
    HWND window = nullptr;
    if (frame->view_.Init(key1, key2, text) && Policy::GetFrameRect(rect)) {
      frame->owner_ = owner;
      window = frame->Create(nullptr, rect, nullptr, Policy::GetWndStyle(), Policy::GetWndExStyle());
    }
    if (!window) {
      delete frame;
      return nullptr;
    }
    frame->autoDelete_ = true;
    ::ShowWindow(window, show);
    return window;
  }

  View& GetView() { return view_; }
  HWND GetOwner() const { return owner_; }

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override {
    if (mapId != 0) return FALSE;
    int* answer = reinterpret_cast<int*>(lParam);
    switch (message) {
      case WM_CREATE:
        if (Policy::RegisterWithCore()) Tessel::Instance()->RegisterFrame(window);
        break;  // the view sets itself up on it too
      case WM_DESTROY:
        if (Policy::RegisterWithCore()) Tessel::Instance()->UnregisterFrame(window);
        break;
      case UI::QueryFrameT<UI::UiData>::kType:
        result = AnswerQuery(reinterpret_cast<SmartData::IData*>(wParam), answer);
        return TRUE;
      case UI::CloseFrameT<UI::UiData>::kType:
        // Left unclaimed, so that a close offered to every frame reaches every one.
        if (answer) *answer = 0;
        this->DestroyWindow();
        result = 0;
        return TRUE;
      case Tessel::kFrameBringToFront:
        BringToFront(wParam == 1);
        result = 0;
        return TRUE;
    }
    return view_.ProcessWindowMessage(window, message, wParam, lParam, result, mapId);
  }

  void OnFinalMessage(HWND) override {
    if (autoDelete_) delete this;
  }

 private:
  CHTMLFrameT() = default;

  LRESULT AnswerQuery(SmartData::IData* data, int* answer) const {
    const auto* query = dynamic_cast<const UI::QueryFrameT<UI::UiData>*>(data);
    const bool match = query && query->kind == View::kFrameKind &&
                       (query->key <= 0 || query->key == view_.GetFrameKey1()) &&
                       (query->key2 <= 0 || query->key2 == view_.GetFrameKey2()) &&
                       (query->text_key.empty() || query->text_key == view_.GetFrameKeyText());
    if (answer) *answer = match ? 1 : 0;
    return match ? reinterpret_cast<LRESULT>(this->m_hWnd) : 0;
  }

  // A hidden frame is shown; a minimised one stays so unless asked to restore; a visible one comes
  // to the top with the focus.
  void BringToFront(bool restore) {
    HWND window = this->m_hWnd;
    if (!::IsWindowVisible(window)) {
      ::ShowWindow(window, SW_SHOWNORMAL);
      ::SetForegroundWindow(window);
      return;
    }
    if (::IsIconic(window)) {
      if (restore) ::ShowWindow(window, SW_RESTORE);
      return;
    }
    ::BringWindowToTop(window);
    ::SetForegroundWindow(window);
    ::SetFocus(window);
  }

  View view_;
  HWND owner_ = nullptr;
  bool autoDelete_ = false;  // set once the window exists; until then the opener owns the object
};

}  // namespace htmlayout
