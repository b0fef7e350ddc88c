// A top-level window of the client: a skinned frame (HTMLSkin.h) holding one view. `View` derives
// from CHTMLView<View> and gives the frame kind (View::kFrameKind) and the keys the frame answers
// the core's frame queries with; `Policy` is one row of the frame table (FramePolicies.h).
#pragma once

#include "Platform/user/WindowState.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/ui/framework/FramePolicies.h"
#include "Tessel/ui/framework/HTMLSkin.h"

namespace htmlayout {

template <class View, class Policy>
class CHTMLFrameT : public CHTMLSkinImpl<CHTMLFrameT<View, Policy>, Policy> {
 public:
  // The open frame of this kind that answers the keys, unchanged (the view may still switch it to
  // what was asked); otherwise a new one, shown with `show`. Null, with nothing left behind, when
  // the view refused its keys, the policy gave no rectangle or no window could be made.
  static HWND OpenFrame(HWND owner, int key1, int key2, const wchar_t* text, int show) {
    Tessel* core = Tessel::Instance();
    if (HWND open = core->QueryFrame(View::kFrameKind, key1, key2, View::FrameQueryText(text))) {
      View::OnFrameFound(open, text);
      return open;
    }
    auto* frame = new CHTMLFrameT();
    RECT rect{0, 0, 0, 0};
    if (!frame->view_.Init(key1, key2, text) || !Policy::GetFrameRect(rect)) {
      delete frame;
      return nullptr;
    }
    frame->SetOwnerFrame(owner);
    HWND window = frame->CreateFrame(rect, Policy::GetStyle(), Policy::GetExStyle());
    if (!window || !::IsWindow(window)) {
      delete frame;
      return nullptr;
    }
    frame->autoDelete_ = true;
    ::ShowWindow(window, show);
    return window;
  }

  View& GetView() { return view_; }
  CHTMLViewBase& GetFrameView() override { return view_; }
  int GetFrameKind() const override { return View::kFrameKind; }

  HWND CreateView(HWND parent) override {
    return view_.Create(parent, RECT{0, 0, 0, 0}, nullptr, CHTMLViewBase::kViewStyle, 0);
  }

  void OnFinalMessage(HWND) override {
    if (autoDelete_) delete this;
  }

 private:
  CHTMLFrameT() = default;

  View view_;
  bool autoDelete_ = false;  // set once the window exists; until then the opener owns the object
};

}  // namespace htmlayout
