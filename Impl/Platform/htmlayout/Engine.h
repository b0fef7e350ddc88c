// One document of the engine with everything around it: its host (notification callback and
// window), style sheets and media type, loaded images, window-level event handlers, focus,
// capture, pop-ups and posted events. Every window of the engine's class, and every plain window
// the engine is attached to, owns one; element handles find it through their tree's root.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/htmlayout/Css.h"
#include "Platform/htmlayout/HTMLayoutTypes.h"
#include "Platform/htmlayout/Node.h"

typedef struct _cairo cairo_t;

namespace Platform {
namespace Html {

class Layout;
struct CaretStop;
struct ScrollMetrics;

// What an element does by itself, before and besides any behaviour the host attaches.
enum class Builtin { kNone, kButton, kCheckbox, kRadio, kEdit, kHyperlink, kSelect, kMenu, kWidget };

class Engine {
 public:
  explicit Engine(HWND window);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  HWND window() const { return window_; }
  Node* root() const { return root_.get(); }

  // Host.
  void SetCallback(LPHTMLAYOUT_NOTIFY callback, LPVOID param);
  // Sends a notification to the host: the callback, else the window's parent (WM_NOTIFY).
  LRESULT Notify(NMHDR& header, UINT code);
  void SetMediaType(const std::wstring& media) {
    media_ = media;
    NoteOwnChange();
  }
  const std::wstring& mediaType() const { return media_; }

  // Loading. A new page replaces the old one, whose elements die; `baseUrl` resolves the
  // page's relative addresses. False when there is nothing to parse.
  bool Load(const std::string& bytes, const std::wstring& baseUrl);
  bool LoadFile(const std::wstring& pathOrUrl);
  // Drops the page: its widgets' windows go and its elements die.
  void Unload() { KillDocument(); }
  // Moves every widget's window to its element's box (after the window changed size).
  void PlaceControls();
  void PlaceWidget(Node* widget);
  // After a change of the page: widgets follow their elements and the window is repainted.
  void Update();
  // Repaints the window when its page changed since it was painted last.
  void RepaintIfChanged();
  // The host's answer to a load-data request, during the request or later.
  BOOL DataReady(const std::wstring& uri, const BYTE* data, DWORD size);
  // Bytes of the images the page asked for, by address as requested.
  const std::map<std::wstring, std::string>& images() const { return images_; }
  // The bytes of an image the page refers to (asked of the host now when it was not yet); null
  // when there are none.
  const std::string* ImageData(const std::wstring& url);
  const std::vector<StyleSheet>& styleSheets() const { return sheets_; }
  // Changes with every page loaded and every image the host hands over later.
  uint64_t contentVersion() const { return contentVersion_; }

  // The changes a layout can follow without building the page again: an element appended after
  // every other node of its parent, a node taken out of its parent, a scroll position. Each
  // counts one change of the tree.
  struct Change {
    enum Kind { kAppended, kRemoved, kScrolled };
    uint64_t revision;  // DomRevision() once it was counted
    Kind kind;
    NodeRef node;
    NodeRef parent;  // of a node appended or removed
  };
  void NoteAppended(Node* child);
  void NoteRemoved(Node* child, Node* parent);
  void NoteScrolled(Node* node);
  // Any other change of this document.
  void NoteOwnChange();
  // The changes of this document made after `revision`, oldest first, when each is one of those
  // above; false when another one came (or too many to keep).
  bool ChangesSince(uint64_t revision, std::vector<Change>* out) const;
  // Those up to `revision` are followed.
  void ForgetChangesUpTo(uint64_t revision);

  // A subtree enters the document: behaviours are attached and widgets get their windows.
  void Enter(Node* subtree);
  // A subtree leaves the document: widget windows go; `dying` detaches behaviours and kills it.
  void Leave(Node* subtree, bool dying);

  // Style.
  std::wstring Style(const Node* node, const std::string& property) const;
  // Geometry from the page laid out for the window's client size; an element that is not
  // rendered has an empty box at 0, 0.
  RECT Location(const Node* node, UINT areas) const;
  UINT MinHeight(int width) const;
  UINT MinWidth() const;
  // The element under a point of the window's client area, null for none.
  Node* NodeAt(POINT point) const;
  // The layout as it stands (null before the page was first laid out), for what it tells of its
  // own work.
  const Layout* CurrentLayout() const { return layout_.get(); }
  // Paints the page for a client area of this size on `cr`, its top left at cr's origin.
  void Paint(cairo_t* cr, int width, int height);
  // Caret positions of an edit's text as laid out; empty when it is not rendered.
  std::vector<CaretStop> CaretStops(const Node* edit) const;

  // Scrolling (Scrolling.cpp) of elements that clip their overflow. False for others.
  bool ScrollInfo(const Node* node, POINT* pos, RECT* view, SIZE* content) const;
  // Scrolls to `pos`, kept within what the content allows.
  bool ScrollTo(Node* node, POINT pos);
  // Scrolls every scrolling ancestor so that the element shows (at their top with `toTop`).
  void ScrollToView(Node* node, bool toTop);
  // A wheel turn at a point of the client area (`delta` in 120ths of a notch, up positive):
  // the nearest element under it that the user may scroll and that can move that way scrolls
  // three lines per notch, unless a handler takes its SCROLL_STEP_MINUS / SCROLL_STEP_PLUS.
  bool OnWheel(POINT point, int delta);
  // Scrolls an edit so that its caret shows.
  void KeepCaretInView(Node* edit);
  // What a scrolling element shows (ScrollBars.cpp); false for one that does not clip.
  bool ScrollMetricsOf(const Node* node, ScrollMetrics* out) const;
  // The element whose scroll bar's thumb the main button drags, and where on the thumb it holds.
  NodeRef scrollDrag;
  LONG scrollDragOffset = 0;

  // Window-level handlers see every event first (sinking) and last (bubbling).
  void AttachWindowHandler(ElementEventProc* proc, LPVOID tag, UINT subscription);
  void DetachWindowHandler(ElementEventProc* proc, LPVOID tag);

  // Sends an event through its phases and, unless a handler took it, its default action; TRUE
  // when a handler handled it. `cmd` is the params' own cmd field.
  static BOOL Dispatch(Engine* engine, UINT group, Node* target, void* params, UINT& cmd);
  // A mouse event to `target` at a point of the document (Pointer.cpp); `dragging` is the element
  // being dragged, for MOUSE_UP | DRAGGING.
  static BOOL SendMouse(Node* target, UINT cmd, UINT buttons, POINT documentPoint, UINT altState = 0,
                        Node* dragging = nullptr);
  // A mouse message of the window at a point of its client area; true when an element took it.
  bool OnMouse(UINT message, POINT point);
  // The modifier keys held (KEYBOARD_STATES), as the window's key and mouse messages tell.
  UINT keyboardState = 0;
  // The blinking caret's phase (CaretBlink.h): whether it is drawn now.
  bool caretShown = true;
  static BOOL SendBehaviorEvent(Node* from, UINT code, Node* heTarget, Node* he, UINT_PTR reason);
  void PostBehaviorEvent(Node* from, UINT code, Node* heTarget, Node* he, UINT_PTR reason);
  // Delivers the posted events; the window does so when its wake-up message arrives.
  void RunPosted();

  Node* focus() const { return focus_.get(); }
  void SetFocus(Node* node, bool byMouse);
  Node* capture() const { return capture_.get(); }
  void SetCapture(Node* node) { capture_ = NodeRef(node); }

  // A shown pop-up has a window of its own (PopupWindow.h) at its anchor: below it, or beside it
  // for a menu item's submenu.
  void ShowPopup(Node* popup, Node* anchor);
  void HidePopup(Node* popup);
  // Hides every shown pop-up, the last shown first.
  void HidePopups();
  bool IsPopupShown(const Node* popup) const;
  // The element a shown pop-up was opened for, or null.
  Node* PopupAnchor(const Node* popup) const;
  // The pop-up shown last, which takes the keys while it shows; null for none.
  Node* TopPopup() const { return popups_.empty() ? nullptr : popups_.back().popup.get(); }
  HWND PopupWindowOf(const Node* popup) const;
  // The windows of the shown pop-ups, the first shown first.
  std::vector<HWND> PopupWindows() const;
  // The pop-up window's WM_PAINT, mouse messages (at a point of its client area) and end.
  void PaintPopup(HWND window, cairo_t* cr, int width, int height);
  bool OnPopupMouse(HWND window, UINT message, POINT point);
  void PopupWindowGone(HWND window);
  // An element's border box on the screen: in its pop-up's window when it is inside a shown one.
  RECT ScreenBox(const Node* node) const;
  // The button that took the last press of the main mouse button, until its release.
  NodeRef pressed;
  // The edit whose text the main mouse button is selecting, until its release.
  NodeRef selecting;

 private:
  struct Posted {
    NodeRef from, heTarget, he;
    UINT code;
    UINT_PTR reason;
  };
  struct Popup {
    NodeRef popup, anchor;
    HWND window;
  };

  void KillDocument();
  // The layout, up to date for the window's client size; null without a page.
  Layout* Laid() const;
  void CollectStyleSheets(Node* node);
  std::string Request(const std::wstring& url, UINT type, Node* initiator, bool* found);
  std::string ReadOwn(const std::wstring& url) const;
  std::wstring Resolve(const std::wstring& url) const;
  void RequestImages(Node* node);
  void RequestImage(const std::wstring& url, Node* initiator);
  void AttachBehaviors(Node* node);
  void CreateControl(Node* widget);
  void DestroyControl(Node* widget);
  const Popup* PopupHolding(const Node* node) const;
  // Fits the pop-up windows to their pop-ups' sizes and repaints them with the page.
  void RefreshPopups();
  // Mouse input at a point of the document for an element (null for none), from the page's window
  // or a pop-up's.
  bool MouseAt(UINT message, POINT point, NodeRef target);
  // A press outside the shown pop-ups closes them and does nothing else, nor does its release.
  bool ClosedByPress(UINT message);
  static void DetachHandlers(Node* node);

  void NoteChange(Change::Kind kind, Node* node, Node* parent);

  // Beyond this many the layout builds the page again anyway.
  static constexpr size_t kChangesKept = 512;
  std::deque<Change> changes_;
  bool changesLost_ = false;
  uint64_t lastOwnChange_ = 0;  // the revision of the last change of this document not followed

  HWND window_;
  LPHTMLAYOUT_NOTIFY callback_ = nullptr;
  LPVOID callbackParam_ = nullptr;
  std::wstring media_ = L"screen";
  std::wstring baseUrl_;
  NodeRef root_;
  std::vector<StyleSheet> sheets_;
  std::map<std::wstring, std::string> images_;
  // The answer the host gave with DataReady while a request of that address was running.
  std::wstring pendingUrl_;
  std::string pendingData_;
  bool pendingAnswered_ = false;
  std::vector<HandlerEntry> windowHandlers_;
  std::vector<NodeRef> controls_;  // the widgets given a window, in the order they got it
  NodeRef focus_;
  NodeRef capture_;
  NodeRef hover_;
  NodeRef clickTarget_;
  // The pointer left the pressed element with the button held: the release there is a drop.
  bool dragMoved_ = false;
  std::vector<Popup> popups_;
  bool pressClosedPopups_ = false;
  std::deque<Posted> posted_;
  uint64_t contentVersion_ = 0;
  mutable std::unique_ptr<Layout> layout_;
};

// Default actions of the built-ins (Controls.cpp).
void RunDefaultAction(Engine* engine, UINT group, Node* target, void* params);
// States a control takes from its markup when it enters the document (checked, disabled ...).
void InitControlState(Engine* engine, Node* node);

}  // namespace Html
}  // namespace Platform
