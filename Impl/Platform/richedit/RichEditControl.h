// Inside the rich-edit library: one control window, its document, its view (layout, painting,
// hit testing and scrolling) and its OLE interface.
#pragma once

#include "Platform/richedit/RichEditDocument.h"
#include "Platform/user/User.h"

typedef struct _PangoLayout PangoLayout;
typedef struct _cairo cairo_t;

namespace Platform {
namespace richedit {

class RichEditOle;

class Control {
 public:
  Control(HWND window, DWORD style);
  ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

  HWND Window() const { return window_; }
  Document& Doc() { return doc_; }
  // After every change of the text or the selection: the title, the layout and the screen follow.
  void Changed(bool text);
  void InsertObject(const REOBJECT& record);

  // The view (RichEditView.cpp).
  LONG HitTest(POINT client);
  RECT CaretRect();
  int ContentHeight();
  int LineHeight();
  void Paint(cairo_t* cr);
  void ScrollTo(LONG y);
  void ScrollCaretIntoView();

 private:
  // Keys and the mouse (RichEditInput.cpp).
  LRESULT OnKeyDown(WPARAM key);
  LRESULT OnChar(wchar_t c);
  LRESULT OnMouse(UINT message, WPARAM keys, POINT at);
  LRESULT OnWheel(short delta);
  LRESULT OnVScroll(int request);
  bool NotifyLink(UINT message, WPARAM wParam, LPARAM lParam, LONG cp);
  void MoveVertically(int lines, bool extend);
  void MoveToLineEdge(bool end, bool extend);

  // The clipboard (RichEditClipboard.cpp).
  void Copy();
  void Paste();
  bool CanPaste() const;

  LRESULT SetFormat(WPARAM target, const CHARFORMATW* format);
  LRESULT GetFormat(WPARAM target, CHARFORMATW* format);
  void DeleteSelectionOr(int step);
  void Blink(bool restart);

  PangoLayout* Layout();
  void DropLayout();
  // The text area: the client rectangle less the padding and the scroll bar.
  RECT TextArea();

  HWND window_;
  DWORD style_;
  Document doc_;
  DWORD eventMask_ = 0;
  bool autoUrl_ = false;
  std::vector<CHARRANGE> links_;
  RichEditOle* ole_ = nullptr;
  PangoLayout* layout_ = nullptr;
  int layoutWidth_ = 0;
  LONG scrollY_ = 0;
  bool focused_ = false;
  bool caretShown_ = false;
  bool dragging_ = false;
  bool caretToView_ = false;
};

// The control of a window of the class; null for another window.
Control* ControlOf(HWND window);
// Keeps the control's interface answering only while the control lives.
RichEditOle* NewRichEditOle(Control* control);
void DetachRichEditOle(RichEditOle* ole);
IRichEditOle* AsInterface(RichEditOle* ole);

}  // namespace richedit
}  // namespace Platform
