// The view of every HTML window: a child window of class "HTML_PAGE" (a superclass of the engine's
// own) that loads the view's page from the resource library, turns the engine's notifications and
// element events into the operations below, turns clicks on page elements into HTML commands
// (message 1124) that the concrete view handles by element id, answers the caption buttons of its
// page with frame messages to its parent, and lets a borderless frame be dragged by any part of
// the page that is not an interactive element (AddNoDragElement).
//
// `T` is the concrete view; it gives its page (GetHtmlFile), for frame content its caption and
// keys and Init (key1, key2, key text), and chains its message map to this one first.
#pragma once

#include <string>
#include <vector>

#include "Platform/htmlayout/Dom.h"
#include "Platform/htmlayout/EventHandler.h"
#include "Platform/user/AtlWindow.h"
#include "Platform/htmlayout/HTMLayoutCtrl.h"
#include "Tessel/ui/framework/HTMLHelper.h"

struct HtmlCommandRecord;



namespace htmlayout {

// Messages a view sends to itself once it is created and while it is destroyed.
enum : UINT { WM_HTML_PAGE_CREATED = 2258, WM_HTML_PAGE_DESTROYED = 2259, WM_HTML_OPTIONS = 4004 };

// The element shown in debug lines: its "id", else its "name", else its tag ("(no element)").
std::wstring GetElementName(HELEMENT he);
// Its "id", else its "name", else "{" inner text "}".
std::wstring GetElementLabel(HELEMENT he);

class CHTMLViewBase : public ATL::CWindowImplRoot, public event_handler, public CHTMLHelper {
 public:
  static const DWORD kViewStyle = 0x56000000;  // WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN

  CHTMLViewBase();
  ~CHTMLViewBase() override;
  CHTMLViewBase(const CHTMLViewBase&) = delete;
  CHTMLViewBase& operator=(const CHTMLViewBase&) = delete;

  // The view's window, a child of `parent`, of class "HTML_PAGE".
  HWND Create(HWND parent, const RECT& rect, LPCWSTR title = nullptr, DWORD style = kViewStyle, DWORD exStyle = 0,
              UINT controlId = 0);

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;

  // TAB pressed while the view itself has the focus goes to the view, not to dialog navigation.
  virtual BOOL PreTranslateMessage(MSG* msg);
  virtual int GetFrameKey1() const { return 0; }
  virtual int GetFrameKey2() const { return 0; }
  virtual std::wstring GetFrameKeyText() const { return std::wstring(); }
  // The page's resource name ("login.htm"); empty or unknown leaves the view empty.
  virtual std::wstring GetHtmlFile() const { return std::wstring(); }
  virtual std::wstring GetCaption() const { return std::wstring(); }
  virtual int GetIntHook1() const { return 100; }
  virtual int GetIntHook2() const { return 100; }
  virtual int OnButtonClick(HELEMENT target);
  virtual int OnButtonPress(HELEMENT target);
  virtual int OnButtonStateChanged(HELEMENT target);
  virtual int OnEditValueChanged(HELEMENT target, BOOL handled);
  virtual int OnSelectStateChanged(HELEMENT source, HELEMENT target);
  virtual int OnSelectSelectionChanged(HELEMENT source, HELEMENT target);
  // `item` is the clicked menu item, `source` the element the menu belongs to.
  virtual int OnMenuItemClick(HELEMENT source, HELEMENT item);
  virtual int OnHyperlinkClick(HELEMENT target);
  virtual int OnMenuItemActive(HELEMENT source, HELEMENT item);
  virtual int OnElementExpanded(HELEMENT element, BOOL expanded);
  virtual int OnPopupRequest(HELEMENT source, HELEMENT target);
  virtual int OnScroll(HELEMENT element);
  virtual int OnDblClick(HELEMENT element, int x, int y);
  virtual int OnClick(HELEMENT element, int x, int y);
  virtual int OnDragItem(HELEMENT dragged, HELEMENT target);
  virtual int OnPopupLink(const wchar_t* url);
  virtual int OnOpenLink(const wchar_t* url);
  virtual int OnOpenApp(const wchar_t* url);
  virtual LRESULT OnCreatePage();
  virtual LRESULT OnDestoryPage();
  virtual BOOL OnElementKeyDown(HELEMENT target, UINT keyCode);
  // HTCAPTION outside every registered no-drag element, 0 inside one or with none registered.
  virtual int HitTest(int screenX, int screenY);
  // The "value" of the option whose text the select's caption shows; empty when none does.
  virtual std::wstring GetSelectValue(HELEMENT select);

  // The host part: the engine's notifications of this window.
  virtual LRESULT OnHtmlNotify(NMHDR* header);
  virtual LRESULT OnUnhandledNotify(NMHDR* header);
  virtual LRESULT OnCreateControl(LPNMHL_CREATE_CONTROL) { return 0; }
  virtual LRESULT OnControlCreated(LPNMHL_CREATE_CONTROL) { return 0; }
  virtual LRESULT OnDestroyControl(LPNMHL_DESTROY_CONTROL) { return 0; }
  // Page resources from the resource library by their last path component; a "file://" picture
  // inside the user data folder from the disk; anything else is left to the engine.
  virtual LRESULT OnLoadData(LPNMHL_LOAD_DATA request);
  virtual LRESULT OnDataLoaded(LPNMHL_DATA_LOADED) { return 0; }
  virtual LRESULT OnDocumentComplete() { return 0; }
  virtual LRESULT OnAttachBehavior(LPNMHL_ATTACH_BEHAVIOR request);

  // Sends the element's HTML command (kind `code`) to the window of its document; 0 without
  // sending when the element has no "id" or no window.
  LRESULT SendHtmlCommand(HELEMENT element, int code);
  // The element of that id stops being a drag area; the list's length afterwards.
  int AddNoDragElement(const char* id);
  void ClearNoDragElements() { noDrag_.clear(); }
  void SetBodyAttribute(const char* name, const wchar_t* text);
  void SetBodyAttribute(const char* name, int value);
  // The root element of the view's page; empty without a page.
  dom::element GetRootElement() const override;

  // element events
  BOOL handle_event(HELEMENT he, BEHAVIOR_EVENT_PARAMS& params) override;
  BOOL handle_mouse(HELEMENT he, MOUSE_PARAMS& params) override;
  BOOL handle_key(HELEMENT he, KEY_PARAMS& params) override;
  BOOL handle_scroll(HELEMENT he, SCROLL_PARAMS& params) override;

 protected:
  // The view's page: loaded on WM_CREATE with the display media type.
  void LoadPage();

 private:
  static LRESULT CALLBACK NotifyCallback(UINT message, WPARAM wParam, LPARAM lParam, LPVOID param);
  void OnCreate(HWND window, WPARAM wParam, LPARAM lParam);
  BOOL OnHtmlCommand(WPARAM code, const HtmlCommandRecord* record, LRESULT& result);
  void FitToPage();
  // The view's link commands "openapp", "openlink" and "popup" (any case); false for others.
  bool RunLinkCommand(const std::wstring& command, const std::wstring& url);

  std::vector<dom::element> noDrag_;
};

template <class T>
class CHTMLView : public CHTMLViewBase {
 public:
  // Views that are frame content take their keys here before their window exists.
  BOOL Init(int, int, const wchar_t*) { return TRUE; }
  // The key text a frame opener asks the open frames with; a view whose text is no key drops it.
  static const wchar_t* FrameQueryText(const wchar_t* text) { return text; }
  // An open frame was found for an opener's request; a view may bring it to what was asked.
  static void OnFrameFound(HWND, const wchar_t*) {}
};

}  // namespace htmlayout
