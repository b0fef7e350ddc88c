// The engine's document tree. Elements and text are nodes; element handles (HELEMENT) are node
// pointers counted by HTMLayout_UseElement/UnuseElement, and a parent counts each child it holds,
// so a handle keeps its node alive after the node left the tree. A node deleted from its
// document, or left behind when a new page replaced it, is dead: the element functions answer
// HLDOM_INVALID_HANDLE for it instead of touching a tree it no longer belongs to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/htmlayout/Value.h"
#include "Platform/kernel/WinTypes.h"
#include "Platform/user/UserTypes.h"

namespace Platform {
namespace Html {

class Engine;
class Node;

// A count of the changes made to any document tree (nodes, attributes, text, states, run-time
// styles, values, scrolling): a renderer that saw the same count has nothing new to look at.
// Changes to a tree that belongs to no document (one being built) count nothing. Those whose
// document is known (Engine::NoteOwnChange and the changes it follows) are also counted apart,
// so that a renderer can tell that the other changes since it looked were all another
// document's.
void NoteDomChange();
void NoteAttributedDomChange();
uint64_t DomRevision();
uint64_t AttributedDomChanges();

// Element state bits (STATE_*); a change of them is a change of its node.
class StateBits {
 public:
  explicit StateBits(Node* owner) : owner_(owner) {}
  operator UINT() const { return bits_; }
  StateBits& operator=(UINT bits);
  StateBits& operator|=(UINT bits) { return *this = bits_ | bits; }
  StateBits& operator&=(UINT bits) { return *this = bits_ & bits; }

 private:
  Node* owner_;
  UINT bits_ = 0;
};

// An event handler attached to an element or to the engine's window.
typedef BOOL (*ElementProc)(LPVOID tag, void* he, UINT group, LPVOID params);
struct HandlerEntry {
  ElementProc proc;
  LPVOID tag;
  UINT subscription;
};

struct Attribute {
  std::string name;  // lower case
  std::wstring value;
};

class Node {
 public:
  enum Kind { kElement, kText };

  static Node* NewElement(const std::string& tag);
  static Node* NewText(const std::wstring& text);

  void AddRef() { ++refs_; }
  void Release();

  Kind kind() const { return kind_; }
  bool IsElement() const { return kind_ == kElement; }
  const std::string& tag() const { return tag_; }
  bool dead() const { return dead_; }

  // Attributes, names without regard to case.
  const std::wstring* FindAttribute(const std::string& name) const;
  std::wstring Attr(const std::string& name) const;
  void SetAttribute(const std::string& name, const std::wstring& value);
  void RemoveAttribute(const std::string& name);
  const std::vector<Attribute>& attributes() const { return attributes_; }
  void ClearAttributes() {
    Changed();
    attributes_.clear();
  }
  bool HasClass(const std::wstring& name) const;

  // Tree. Child indexes count element children only, as the engine's element functions do; text
  // lives in text nodes between them.
  Node* parent() const { return parent_; }
  const std::vector<Node*>& nodes() const { return nodes_; }
  size_t ElementCount() const;
  Node* NthElement(size_t index) const;
  // Index among the parent's element children; 0 without a parent.
  size_t ElementIndex() const;
  Node* NextElementSibling() const;
  Node* PreviousElementSibling() const;
  // Inserts before the element child at `index` (past the end appends), taking it out of any
  // tree it was in first.
  void InsertElement(Node* child, size_t index);
  void AppendNode(Node* child);
  void InsertNodeAt(Node* child, size_t position);
  void Detach();
  // Removes every child node.
  void ClearChildren();
  // The topmost ancestor (the node itself when it has no parent).
  Node* Top();
  const Node* Top() const;
  bool IsInside(const Node* ancestor) const;

  // Marks the node and its subtree dead: they belong to no document any more.
  void Kill();

  // Text of a text node, or the text of every text node below an element, in document order.
  std::wstring Text() const;
  void SetText(const std::wstring& text);

  // The document this node's tree belongs to; null for a detached tree.
  Engine* engine() const;
  void set_engine(Engine* engine) { engine_ = engine; }

  StateBits state{this};
  // Style attributes set at run time; they win over every style sheet. Who changes them calls
  // NoteDomChange, as for controlValue.
  std::vector<Attribute> runtimeStyle;
  // Handlers of this element in attachment order.
  std::vector<HandlerEntry> handlers;
  // The value of a form control once the user or the code set it; undefined until then.
  json::value controlValue;
  // The child window of a widget element, and whether the engine hid it (its element not shown).
  HWND control = nullptr;
  bool controlHidden = false;
  // An edit's caret and the other end of its selection, as character positions in its text
  // (equal while nothing is selected). Code may change the text under them: they are clamped
  // to it wherever they are used.
  size_t caret = 0;
  size_t anchor = 0;
  // An edit's text when it took the focus or last committed: a text that differs from it is
  // committed when the focus leaves the edit or on Enter in a one-line edit.
  std::wstring committed;
  // How far the content of an element that clips its overflow is scrolled, in pixels.
  const POINT& scroll() const { return scroll_; }
  void SetScroll(POINT to);
  // Counts a change of this node (NoteDomChange) when it belongs to a document.
  void Changed() const;
  // Set once the element took its states from its markup and got its behaviours, the first
  // time it entered a document.
  bool initialized = false;

 private:
  Node(Kind kind) : kind_(kind) {}
  ~Node();
  size_t PositionOf(const Node* child) const;
  // After `child` went in: an element put after every other node is an append the layout can
  // follow (Engine::NoteAppended); anything else only a change.
  void Inserted(Node* child, bool last);

  Kind kind_;
  int refs_ = 1;
  bool dead_ = false;
  std::string tag_;
  std::wstring text_;
  std::vector<Attribute> attributes_;
  Node* parent_ = nullptr;
  std::vector<Node*> nodes_;
  Engine* engine_ = nullptr;  // set on a document's root only
  POINT scroll_{0, 0};
};

// Holds one count of a node for a scope.
class NodeRef {
 public:
  NodeRef() = default;
  explicit NodeRef(Node* node) : node_(node) {
    if (node_) node_->AddRef();
  }
  NodeRef(const NodeRef& other) : NodeRef(other.node_) {}
  NodeRef& operator=(const NodeRef& other) {
    NodeRef copy(other);
    std::swap(node_, copy.node_);
    return *this;
  }
  ~NodeRef() {
    if (node_) node_->Release();
  }
  // Takes over a count the caller already holds.
  static NodeRef Adopt(Node* node) {
    NodeRef ref;
    ref.node_ = node;
    return ref;
  }
  Node* get() const { return node_; }
  Node* operator->() const { return node_; }
  explicit operator bool() const { return node_ != nullptr; }

 private:
  Node* node_ = nullptr;
};

}  // namespace Html
}  // namespace Platform
