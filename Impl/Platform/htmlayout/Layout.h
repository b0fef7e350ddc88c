// The rendered form of an engine's document: litehtml elements made from our tree, laid out for
// the view's width and painted with cairo. Our tree stays the document; the litehtml one is
// remade whenever anything that shows changed (elements, attributes, text, states, run-time
// styles, style sheets, images), found by comparing a signature of the tree, so every change a
// page or the code makes is drawn at the next paint and measured at the next query. The tree is
// signed again only after the DOM's change count moved, so paints and queries of an unchanged
// page cost nothing of the kind. Some changes are followed without a new document: an element
// appended at the end of one that already scrolls its content (a conversation's newest message:
// only it is styled and laid out, below the others), one taken out of such an element (the
// oldest message, past the item limit: those below move up), and a scroll position.
//
// The page's style sheets come after a master sheet of our own; element states are attributes
// of the litehtml elements ("hl-checked" ...) that the sheets' state classes test (Css.h).
// Edits show their value as their content. The engine's own `foreground-image` (with
// `foreground-repeat` and `foreground-position`) is drawn over each element's padding box, after
// its content (LayoutElement.h). A shown pop-up is laid out with its page but painted and hit
// only for the window of its own.
//
// An element that clips its overflow (hidden, auto, scroll) is drawn, measured and hit-tested
// with its content moved by its node's scroll position; only auto and scroll let the user scroll.
// The focused edit's selection and caret are drawn over the page.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/htmlayout/LayoutElement.h"
#include "Platform/htmlayout/PaintContainer.h"
#include "Platform/kernel/WinTypes.h"
#include "Platform/user/UserTypes.h"

namespace Platform {
namespace Html {

class Engine;
class Node;

// Where a caret stands before one character of an edit (or after the last), in view coordinates.
struct CaretStop {
  int x, top, bottom;
};

// What a scrolling element shows of its content, in view coordinates and pixels.
struct ScrollMetrics {
  RECT view;      // the element's padding box
  SIZE content;   // the content's extent, at least the view's size
  int line;       // the height of one line of its text
  bool byUser;    // overflow auto or scroll: the wheel scrolls it
};

// How far the children of an element reach right and down, and how many reach as far right: the
// extent stays known while children come and go one at a time.
struct ChildrenReach {
  SIZE extent{0, 0};
  size_t widest = 0;
  void Add(SIZE reach) {
    if (reach.cx > extent.cx) {
      extent.cx = reach.cx;
      widest = 0;
    }
    if (reach.cx == extent.cx) ++widest;
    extent.cy = std::max(extent.cy, reach.cy);
  }
};

class Layout final : public ElementPainter {
 public:
  explicit Layout(Engine* engine);
  ~Layout() override;
  Layout(const Layout&) = delete;
  Layout& operator=(const Layout&) = delete;

  // Lays the page out for a view of this size (rebuilding it first when it changed). False
  // without a page.
  bool Update(int width, int height);
  // The box of a node after Update (areas as HTMLayoutGetElementLocation takes them); false when
  // the node is not rendered (outside the page, display none).
  bool Box(const Node* node, UINT areas, RECT* out) const;
  // The page's size as laid out.
  int Height() const;
  // Documents made (each styles and lays out the whole page), and elements styled and laid out
  // on their own since the layout was made (appends followed).
  size_t Builds() const { return builds_; }
  size_t FollowedElements() const { return followedElements_; }
  int Width() const;
  // The narrowest width the page can be laid out in.
  int MinWidth(int height);
  // The element under a point of the view, null for none.
  Node* NodeAt(int x, int y) const;
  // Paints the page on `cr` for a view of this size, the view's top left at cr's origin.
  void Paint(cairo_t* cr, int width, int height);
  // Paints a shown pop-up alone, the top left of its border box at cr's origin (after Update).
  void PaintPopup(const Node* popup, cairo_t* cr, int width, int height);
  // The element of a shown pop-up under a point of the document, null for none (after Update).
  Node* NodeInPopup(const Node* popup, int x, int y) const;
  // Whether the page, or the focused edit's caret or selection, changed since it was last painted.
  bool ChangedSincePaint() const;
  // One stop per caret position of an edit's text (its size + 1); empty when not rendered.
  std::vector<CaretStop> CaretStops(const Node* edit) const;
  // False for an element that does not clip its overflow or is not rendered.
  bool Scrolling(const Node* node, ScrollMetrics* out) const;
  // The elements that clip their overflow, in document order.
  const std::vector<Node*>& ClippingNodes() const { return clipping_; }

 private:
  std::string Signature() const;
  // Whether the page shows what it showed at the last Update (signature_ is brought up to date).
  bool Current();
  // Brings the document up to date by the engine's appends and scroll positions alone; false
  // when some other change needs a new one.
  bool Follow();
  bool AppendElement(Node* child);
  bool RemoveElement(Node* child, Node* parent);
  void Forget(Node* node);
  bool Stacks(const std::shared_ptr<litehtml::element>& parent) const;
  static bool StacksAsBlock(const std::shared_ptr<litehtml::element>& el);
  void Build();
  std::shared_ptr<litehtml::element> Make(Node* node);
  void AddChildren(Node* node, const std::shared_ptr<litehtml::element>& parent);
  void AddText(const std::string& text, const std::shared_ptr<litehtml::element>& parent);
  void NoteClipping(const std::shared_ptr<litehtml::element>& el);
  void DrawForegroundImage(cairo_t* cr, const std::shared_ptr<litehtml::element>& el) override;
  const litehtml::element* OwnWindowElement() const override { return ownWindow_; }
  // Runs `work` with the pop-up's element as the one shown in its own window; false when it is
  // not rendered.
  template <typename Work>
  bool InPopup(const Node* popup, const Work& work) const;
  // Moves the content of every scrolled element to its node's scroll position, from where it was
  // moved before (nowhere, after a render).
  void ApplyScrolling();
  // How far an element's children reach (kept per element until a render, and followed as the
  // layout moves children itself, so that a long list is not measured at every append), and how
  // far its content can scroll when moved by `by`.
  SIZE Extent(const std::shared_ptr<litehtml::element>& el) const;
  SIZE Range(const std::shared_ptr<litehtml::element>& el, POINT by) const;
  void PaintEditing(cairo_t* cr);
  std::string EditingSignature() const;

  Engine* engine_;
  std::unique_ptr<PaintContainer> container_;
  litehtml::context bootstrap_;
  litehtml::context context_;
  litehtml::css pageStyles_;
  std::shared_ptr<litehtml::document> doc_;
  static constexpr uint64_t kNoRevision = ~uint64_t{0};
  std::string signature_;
  uint64_t revision_ = kNoRevision;  // the DOM's revision when signature_ was taken
  uint64_t attributed_ = 0;          // the count of changes of known documents then
  std::string painted_;
  mutable uint64_t paintedRevision_ = kNoRevision;
  std::string paintedEditing_;
  int width_ = -1;
  int height_ = -1;
  uint64_t followed_ = 0;  // the revision of the last change followed
  size_t followedElements_ = 0;
  size_t builds_ = 0;
  std::map<const Node*, std::shared_ptr<litehtml::element>> elements_;
  std::map<const litehtml::element*, Node*> nodes_;
  std::vector<Node*> clipping_;
  mutable const litehtml::element* ownWindow_ = nullptr;
  // How far ApplyScrolling moved the content of each scrolled element.
  std::map<const Node*, POINT> scrolled_;
  mutable std::map<const litehtml::element*, ChildrenReach> extents_;
};

// The master style sheet: what every element looks like before the page's own sheets.
const char* MasterStyleSheet();

}  // namespace Html
}  // namespace Platform
