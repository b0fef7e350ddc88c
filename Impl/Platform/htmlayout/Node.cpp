#include "Platform/htmlayout/Node.h"

#include <algorithm>
#include <atomic>
#include <cctype>

#include "Platform/htmlayout/Engine.h"

namespace Platform {
namespace Html {
namespace {

std::string Lower(const std::string& text) {
  std::string out = text;
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

Node* Node::NewElement(const std::string& tag) {
  Node* node = new Node(kElement);
  node->tag_ = Lower(tag);
  return node;
}

Node* Node::NewText(const std::wstring& text) {
  Node* node = new Node(kText);
  node->text_ = text;
  return node;
}

Node::~Node() {
  for (Node* child : nodes_) {
    child->parent_ = nullptr;
    child->Release();
  }
}

void Node::Release() {
  if (--refs_ == 0) delete this;
}

const std::wstring* Node::FindAttribute(const std::string& name) const {
  const std::string key = Lower(name);
  for (const Attribute& a : attributes_) {
    if (a.name == key) return &a.value;
  }
  return nullptr;
}

std::wstring Node::Attr(const std::string& name) const {
  const std::wstring* value = FindAttribute(name);
  return value ? *value : std::wstring();
}

namespace {

std::atomic<uint64_t> g_domRevision{0};
std::atomic<uint64_t> g_attributed{0};

}  // namespace

void NoteDomChange() { g_domRevision.fetch_add(1, std::memory_order_relaxed); }

void NoteAttributedDomChange() {
  g_attributed.fetch_add(1, std::memory_order_relaxed);
  NoteDomChange();
}

uint64_t DomRevision() { return g_domRevision.load(std::memory_order_relaxed); }

uint64_t AttributedDomChanges() { return g_attributed.load(std::memory_order_relaxed); }

StateBits& StateBits::operator=(UINT bits) {
  if (bits != bits_) {
    bits_ = bits;
    owner_->Changed();
  }
  return *this;
}

void Node::SetScroll(POINT to) {
  if (to.x == scroll_.x && to.y == scroll_.y) return;
  scroll_ = to;
  if (Engine* shown = engine()) shown->NoteScrolled(this);
}

void Node::Changed() const {
  if (Engine* shown = engine()) shown->NoteOwnChange();
}

void Node::Inserted(Node* child, bool last) {
  Engine* shown = engine();
  if (!shown) return;
  if (last && child->IsElement()) {
    shown->NoteAppended(child);
  } else {
    shown->NoteOwnChange();
  }
}

void Node::SetAttribute(const std::string& name, const std::wstring& value) {
  Changed();
  const std::string key = Lower(name);
  for (Attribute& a : attributes_) {
    if (a.name == key) {
      a.value = value;
      return;
    }
  }
  attributes_.push_back({key, value});
}

void Node::RemoveAttribute(const std::string& name) {
  Changed();
  const std::string key = Lower(name);
  attributes_.erase(std::remove_if(attributes_.begin(), attributes_.end(),
                                   [&](const Attribute& a) { return a.name == key; }),
                    attributes_.end());
}

bool Node::HasClass(const std::wstring& name) const {
  const std::wstring* classes = FindAttribute("class");
  if (!classes || name.empty()) return false;
  size_t pos = 0;
  while (pos < classes->size()) {
    size_t start = classes->find_first_not_of(L" \t\r\n\f", pos);
    if (start == std::wstring::npos) break;
    size_t end = classes->find_first_of(L" \t\r\n\f", start);
    if (end == std::wstring::npos) end = classes->size();
    if (classes->compare(start, end - start, name) == 0) return true;
    pos = end;
  }
  return false;
}

size_t Node::ElementCount() const {
  return static_cast<size_t>(std::count_if(nodes_.begin(), nodes_.end(), [](Node* n) { return n->IsElement(); }));
}

Node* Node::NthElement(size_t index) const {
  if (index >= nodes_.size()) return nullptr;  // an append: not counted through every child
  for (Node* n : nodes_) {
    if (!n->IsElement()) continue;
    if (index-- == 0) return n;
  }
  return nullptr;
}

size_t Node::ElementIndex() const {
  if (!parent_) return 0;
  size_t index = 0;
  for (Node* n : parent_->nodes_) {
    if (n == this) return index;
    if (n->IsElement()) ++index;
  }
  return index;
}

size_t Node::PositionOf(const Node* child) const {
  return static_cast<size_t>(std::find(nodes_.begin(), nodes_.end(), child) - nodes_.begin());
}

Node* Node::NextElementSibling() const {
  if (!parent_) return nullptr;
  const std::vector<Node*>& siblings = parent_->nodes_;
  for (size_t i = parent_->PositionOf(this) + 1; i < siblings.size(); ++i) {
    if (siblings[i]->IsElement()) return siblings[i];
  }
  return nullptr;
}

Node* Node::PreviousElementSibling() const {
  if (!parent_) return nullptr;
  const std::vector<Node*>& siblings = parent_->nodes_;
  for (size_t i = parent_->PositionOf(this); i-- > 0;) {
    if (siblings[i]->IsElement()) return siblings[i];
  }
  return nullptr;
}

void Node::InsertElement(Node* child, size_t index) {
  Node* before = NthElement(index);
  if (before == child) return;
  child->AddRef();
  child->Detach();
  size_t position = before ? PositionOf(before) : nodes_.size();
  nodes_.insert(nodes_.begin() + static_cast<std::ptrdiff_t>(position), child);
  child->parent_ = this;
  Inserted(child, !before);
}

void Node::AppendNode(Node* child) { InsertNodeAt(child, nodes_.size()); }

void Node::InsertNodeAt(Node* child, size_t position) {
  child->AddRef();
  child->Detach();
  position = std::min(position, nodes_.size());
  const bool last = position == nodes_.size();
  nodes_.insert(nodes_.begin() + static_cast<std::ptrdiff_t>(position), child);
  child->parent_ = this;
  Inserted(child, last);
}

void Node::Detach() {
  if (!parent_) return;
  Node* parent = parent_;
  Engine* shown = parent->engine();
  std::vector<Node*>& siblings = parent->nodes_;
  siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(parent->PositionOf(this)));
  parent_ = nullptr;
  if (shown) shown->NoteRemoved(this, parent);
  Release();
}

void Node::ClearChildren() {
  Changed();
  std::vector<Node*> old;
  old.swap(nodes_);
  for (Node* child : old) {
    child->parent_ = nullptr;
    child->Release();
  }
}

Node* Node::Top() {
  Node* node = this;
  while (node->parent_) node = node->parent_;
  return node;
}

const Node* Node::Top() const {
  const Node* node = this;
  while (node->parent_) node = node->parent_;
  return node;
}

bool Node::IsInside(const Node* ancestor) const {
  for (const Node* n = this; n; n = n->parent_) {
    if (n == ancestor) return true;
  }
  return false;
}

void Node::Kill() {
  dead_ = true;
  handlers.clear();
  for (Node* child : nodes_) child->Kill();
}

std::wstring Node::Text() const {
  if (kind_ == kText) return text_;
  std::wstring out;
  for (const Node* n : nodes_) out += n->Text();
  return out;
}

void Node::SetText(const std::wstring& text) {
  if (kind_ == kText) {
    Changed();
    text_ = text;
    return;
  }
  ClearChildren();
  if (text.empty()) return;
  Node* node = NewText(text);
  AppendNode(node);
  node->Release();
}

Engine* Node::engine() const {
  const Node* top = this;
  while (top->parent_) top = top->parent_;
  return top->dead_ ? nullptr : top->engine_;
}

}  // namespace Html
}  // namespace Platform
