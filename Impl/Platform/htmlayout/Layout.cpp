#include "Platform/htmlayout/Layout.h"

#include <cairo.h>
#include <litehtml/el_space.h>
#include <litehtml/el_text.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "Platform/htmlayout/Controls.h"
#include "Platform/htmlayout/Edit.h"
#include "Platform/htmlayout/Engine.h"
#include "Platform/htmlayout/ScrollBars.h"
#include "Platform/kernel/CodePages.h"

namespace Platform {
namespace Html {
namespace {

typedef std::shared_ptr<litehtml::element> ElementPtr;

// Elements the renderer never sees: style sheets reach it through the engine, which has already
// chosen and loaded them.
bool Skipped(const Node* node) {
  const std::string& tag = node->tag();
  return tag == "style" || tag == "script" || tag == "link";
}

// Elements between a table and its cells, where white space between tags means nothing.
bool TableStructure(const Node* node) {
  const std::string& tag = node->tag();
  return tag == "table" || tag == "thead" || tag == "tbody" || tag == "tfoot" || tag == "tr";
}

bool ShowsValue(const Node* node) {
  if (node->tag() != "input") return false;
  const std::wstring* type = node->FindAttribute("type");
  if (!type) return true;
  for (const wchar_t* own : {L"checkbox", L"radio", L"hidden", L"button", L"submit", L"reset", L"image"}) {
    if (wcscasecmp(type->c_str(), own) == 0) return false;
  }
  return true;
}

std::string ShownValue(const Node* node) {
  std::wstring text = EditText(node);
  if (IsPasswordEdit(node)) text.assign(text.size(), L'\x2022');
  return WideToUtf8(text);
}

// The attributes a litehtml element gets: the node's own, its run-time style over its style
// attribute, and one "hl-<state>" attribute per state it is in.
litehtml::string_map AttributesOf(const Node* node, bool root) {
  litehtml::string_map attributes;
  for (const Attribute& a : node->attributes()) attributes[a.name] = WideToUtf8(a.value);
  if (!node->runtimeStyle.empty()) {
    std::string& style = attributes["style"];
    for (const Attribute& a : node->runtimeStyle) style += ";" + a.name + ":" + WideToUtf8(a.value) + " !important";
  }
  for (UINT bit = 1; bit; bit <<= 1) {
    const char* name = (node->state & bit) ? StateClassName(bit) : nullptr;
    if (name) attributes[std::string("hl-") + name] = "";
  }
  if (root) attributes["hl-root"] = "";
  return attributes;
}

void AppendSignature(std::string& out, const Node* node) {
  if (!node->IsElement()) {
    out += '"';
    out += WideToUtf8(node->Text());
    out += '"';
    return;
  }
  out += '<';
  out += node->tag();
  for (const Attribute& a : node->attributes()) out += ' ' + a.name + '=' + WideToUtf8(a.value);
  for (const Attribute& a : node->runtimeStyle) out += " !" + a.name + '=' + WideToUtf8(a.value);
  out += " #" + std::to_string(node->state);
  if (node->scroll().x || node->scroll().y) out += " ^" + std::to_string(node->scroll().x) + ',' + std::to_string(node->scroll().y);
  if (ShowsValue(node)) out += " =" + ShownValue(node);
  out += '>';
  for (const Node* child : node->nodes()) AppendSignature(out, child);
  out += "</>";
}

litehtml::position Outer(litehtml::position box, const litehtml::margins& by) {
  box += by;
  return box;
}

// The box of an element in document coordinates.
litehtml::position DocumentBox(const ElementPtr& el, UINT kind) {
  litehtml::position box = el->get_placement();
  if (el->get_display() == litehtml::display_inline) {
    litehtml::position::vector parts;
    el->get_inline_boxes(parts);
    if (!parts.empty()) {
      int left = parts[0].left(), top = parts[0].top(), right = parts[0].right(), bottom = parts[0].bottom();
      for (const litehtml::position& p : parts) {
        left = std::min(left, p.left());
        top = std::min(top, p.top());
        right = std::max(right, p.right());
        bottom = std::max(bottom, p.bottom());
      }
      // Inline boxes are border boxes, placed from the parent's content box.
      const ElementPtr parent = el->parent();
      const litehtml::position origin = parent ? parent->get_placement() : litehtml::position();
      box = litehtml::position(origin.x + left, origin.y + top, right - left, bottom - top);
      box -= el->get_borders();
      box -= el->get_paddings();
    }
  }
  if (kind >= PADDING_BOX) box = Outer(box, el->get_paddings());
  if (kind >= BORDER_BOX) box = Outer(box, el->get_borders());
  if (kind >= MARGIN_BOX) box = Outer(box, el->get_margins());
  return box;
}

bool Rendered(const ElementPtr& el) {
  for (ElementPtr e = el; e; e = e->parent()) {
    if (!e->is_visible()) return false;
  }
  return true;
}

bool Clips(const ElementPtr& el) { return el->get_overflow() != litehtml::overflow_visible; }

// How far a child reaches right and down from its parent's content box's origin.
SIZE ReachOf(const ElementPtr& child) {
  const litehtml::position& p = child->get_position();
  const litehtml::margins& pad = child->get_paddings();
  const litehtml::margins& border = child->get_borders();
  const litehtml::margins& margin = child->get_margins();
  return SIZE{p.right() + pad.right + border.right + margin.right, p.bottom() + pad.bottom + border.bottom + margin.bottom};
}

// Moves each child of `el` after `from` (all of them for null) by (dx, dy): the children as the
// element keeps them, without a copy of each handle, as a long list is walked at every append.
void MoveChildren(const ElementPtr& el, const litehtml::element* from, int dx, int dy) {
  bool moving = !from;
  const auto move = [&](const ElementPtr& child) {
    if (moving) {
      litehtml::position& p = child->get_position();
      p.x += dx;
      p.y += dy;
    }
    moving = moving || child.get() == from;
  };
  if (auto* tag = dynamic_cast<litehtml::html_tag*>(el.get())) {
    for (const ElementPtr& child : tag->children()) move(child);
    return;
  }
  for (size_t i = 0; i < el->get_children_count(); ++i) move(el->get_child(static_cast<int>(i)));
}

// How far the children of `el` reach right and down from its content box's origin.
ChildrenReach ChildrenExtent(const ElementPtr& el) {
  ChildrenReach all;
  for (size_t i = 0; i < el->get_children_count(); ++i) {
    const ElementPtr child = el->get_child(static_cast<int>(i));
    if (child->is_visible()) all.Add(ReachOf(child));
  }
  return all;
}


LONG Clamp(LONG value, LONG most) { return std::max<LONG>(0, std::min(value, most)); }

// One axis of `foreground-position`: a keyword, a percentage of the free space or pixels.
int PlaceOnAxis(const std::string& token, int space) {
  if (token == "left" || token == "top") return 0;
  if (token == "center") return space / 2;
  if (token == "right" || token == "bottom") return space;
  const double value = std::strtod(token.c_str(), nullptr);
  return token.find('%') != std::string::npos ? static_cast<int>(space * value / 100) : static_cast<int>(value);
}

}  // namespace

Layout::Layout(Engine* engine) : engine_(engine) { context_.load_master_stylesheet(MasterStyleSheet()); }

Layout::~Layout() = default;

std::string Layout::Signature() const {
  std::string out = WideToUtf8(engine_->mediaType()) + '|' + std::to_string(engine_->contentVersion()) + '|';
  if (engine_->root()) AppendSignature(out, engine_->root());
  return out;
}

bool Layout::Update(int width, int height) {
  if (!engine_->root()) {
    doc_.reset();
    clipping_.clear();
    elements_.clear();
    scrolled_.clear();
    extents_.clear();
    nodes_.clear();
    signature_.clear();
    revision_ = kNoRevision;
    return false;
  }
  if (doc_ && width == width_ && height == height_ && Follow()) return true;
  const bool current = Current() && doc_;
  if (current && width == width_ && height == height_) return true;
  // A litehtml document is laid out once at a width: laying it out again at another width
  // shifts aligned text, so a new width gets a new document. Only the height changed: the same
  // document is laid out again for the new view.
  const bool sameWidth = current && width == width_;
  width_ = width;
  height_ = height;
  if (!sameWidth) Build();
  container_->SetViewport(width, height);
  doc_->render(width > 0 ? width : 1);
  extents_.clear();
  scrolled_.clear();
  ApplyScrolling();
  engine_->ForgetChangesUpTo(revision_);
  return true;
}

// Every change since the layout looked is one of this document's that can be followed, or one of
// another document's: the changes whose document is unknown (a count apart) must all be theirs.
bool Layout::Follow() {
  const uint64_t attributed = AttributedDomChanges();  // first: a change in between counts against following
  const uint64_t revision = DomRevision();
  if (revision == revision_) return true;
  std::vector<Engine::Change> changes;
  if (revision_ == kNoRevision || revision - revision_ != attributed - attributed_ ||
      !engine_->ChangesSince(revision_, &changes)) {
    return false;
  }
  // From the first one on the signature is no longer the document's: a failure builds anew.
  signature_.clear();
  for (const Engine::Change& change : changes) {
    if (change.kind == Engine::Change::kAppended && !AppendElement(change.node.get())) return false;
    if (change.kind == Engine::Change::kRemoved && !RemoveElement(change.node.get(), change.parent.get())) return false;
  }
  ApplyScrolling();
  revision_ = revision;
  attributed_ = attributed;
  followed_ = revision;
  engine_->ForgetChangesUpTo(revision);
  return true;
}

// The children of an element that scrolls its content are blocks one below the other, and its
// size is no longer decided by them.
bool Layout::Stacks(const ElementPtr& parent) const {
  auto node = nodes_.find(parent.get());
  if (node == nodes_.end() || !Clips(parent)) return false;
  const POINT shift = scrolled_.count(node->second) ? scrolled_.at(node->second) : POINT{0, 0};
  return Range(parent, shift).cy > 0;
}

bool Layout::StacksAsBlock(const ElementPtr& el) {
  return el->get_display() == litehtml::display_block && el->get_float() == litehtml::float_none &&
         el->get_element_position() == litehtml::element_position_static;
}

// An element taken out of such a parent: the ones below it move up by its height. One that was
// never laid out (taken out again before that, or never shown) leaves nothing to do.
bool Layout::RemoveElement(Node* child, Node* parent) {
  auto found = elements_.find(child);
  if (found == elements_.end()) return true;
  auto holder = elements_.find(parent);
  if (holder == elements_.end()) return false;
  const ElementPtr el = found->second;
  const ElementPtr parentElement = holder->second;
  if (el->parent() != parentElement || !Stacks(parentElement) || !StacksAsBlock(el)) return false;
  const litehtml::position& p = el->get_position();
  const int height = p.height + el->get_paddings().height() + el->get_borders().height() + el->get_margins().height();
  const size_t count = parentElement->get_children_count();
  const bool last = count > 0 && parentElement->get_child(static_cast<int>(count - 1)) == el;
  MoveChildren(parentElement, el.get(), 0, -height);
  // Those below moved up by its height, and so did the bottom of them all; the widest or the
  // last one gone, the extent is measured again when it is next asked for.
  auto kept = extents_.find(parentElement.get());
  if (kept != extents_.end()) {
    ChildrenReach& all = kept->second;
    if (ReachOf(el).cx == all.extent.cx) --all.widest;
    if (last || all.widest == 0) {
      extents_.erase(kept);
    } else {
      all.extent.cy -= height;
    }
  }
  parentElement->removeChild(el);
  Forget(child);
  return true;
}

// The subtree's elements leave the maps and the clipping list.
void Layout::Forget(Node* node) {
  auto found = elements_.find(node);
  if (found != elements_.end()) {
    extents_.erase(found->second.get());
    nodes_.erase(found->second.get());
    elements_.erase(found);
  }
  scrolled_.erase(node);
  clipping_.erase(std::remove(clipping_.begin(), clipping_.end(), node), clipping_.end());
  for (Node* child : node->nodes()) Forget(child);
}

// The element goes below the others of a parent whose size its content no longer decides (it
// scrolls its content already): styled as the page styles it, laid out alone, placed where the
// parent's children end.
bool Layout::AppendElement(Node* child) {
  Node* parent = child->parent();
  if (!parent || child->dead() || Skipped(child) || elements_.count(child) || TableStructure(parent) ||
      parent->tag() == "table") {
    return false;
  }
  auto found = elements_.find(parent);
  if (found == elements_.end()) return false;
  const ElementPtr parentElement = found->second;
  if (!Stacks(parentElement)) return false;
  const POINT shift = scrolled_.count(parent) ? scrolled_[parent] : POINT{0, 0};
  const SIZE extent = Extent(parentElement);
  ElementPtr el = Make(child);
  parentElement->appendChild(el);
  el->apply_stylesheet(context_.master_css());
  el->parse_attributes();
  el->apply_stylesheet(pageStyles_);
  el->parse_styles();
  el->init();
  if (!StacksAsBlock(el)) return false;
  el->render(0, extent.cy + shift.y, parentElement->get_position().width);
  el->render_positioned();
  litehtml::position& placed = el->get_position();
  placed.x -= shift.x;
  placed.y -= shift.y;
  auto kept = extents_.find(parentElement.get());
  if (kept != extents_.end()) kept->second.Add(ReachOf(el));
  NoteClipping(el);
  ++followedElements_;
  return true;
}

// The tree is read again only when something changed since it was last read; and then the
// document is kept if what shows is the same.
bool Layout::Current() {
  const uint64_t attributed = AttributedDomChanges();
  const uint64_t revision = DomRevision();
  if (revision == revision_) return true;
  revision_ = revision;
  attributed_ = attributed;
  std::string signature = Signature();
  if (signature == signature_) return true;
  signature_.swap(signature);
  return false;
}

void Layout::ApplyScrolling() {
  for (Node* node : clipping_) {
    auto found = elements_.find(node);
    if (found == elements_.end()) continue;
    const ElementPtr& el = found->second;
    auto moved = scrolled_.find(node);
    const POINT had = moved == scrolled_.end() ? POINT{0, 0} : moved->second;
    const POINT want = node->scroll();
    const SIZE range = Range(el, had);
    const LONG dx = Clamp(want.x, range.cx), dy = Clamp(want.y, range.cy);
    if (dx == had.x && dy == had.y) continue;
    MoveChildren(el, nullptr, had.x - dx, had.y - dy);
    auto kept = extents_.find(el.get());
    if (kept != extents_.end()) {
      kept->second.extent.cx -= dx - had.x;
      kept->second.extent.cy -= dy - had.y;
    }
    if (dx || dy) {
      scrolled_[node] = POINT{dx, dy};
    } else {
      scrolled_.erase(node);
    }
  }
}

SIZE Layout::Extent(const ElementPtr& el) const {
  auto kept = extents_.find(el.get());
  if (kept != extents_.end()) return kept->second.extent;
  return (extents_[el.get()] = ChildrenExtent(el)).extent;
}

// The farthest an element's content can be scrolled on each axis, its content moved by `by`.
SIZE Layout::Range(const ElementPtr& el, POINT by) const {
  const SIZE extent = Extent(el);
  const litehtml::position& content = el->get_position();
  return SIZE{std::max<LONG>(0, extent.cx + by.x - content.width), std::max<LONG>(0, extent.cy + by.y - content.height)};
}

bool Layout::Scrolling(const Node* node, ScrollMetrics* out) const {
  auto it = elements_.find(node);
  if (!doc_ || it == elements_.end() || !Rendered(it->second) || !Clips(it->second)) return false;
  const ElementPtr& el = it->second;
  const litehtml::position view = DocumentBox(el, PADDING_BOX);
  auto moved = scrolled_.find(node);
  const SIZE range = Range(el, moved == scrolled_.end() ? POINT{0, 0} : moved->second);
  out->view = RECT{view.left(), view.top(), view.right(), view.bottom()};
  out->content = SIZE{view.width + range.cx, view.height + range.cy};
  out->line = std::max(1, el->line_height());
  out->byUser = el->get_overflow() == litehtml::overflow_auto || el->get_overflow() == litehtml::overflow_scroll;
  return true;
}

std::vector<CaretStop> Layout::CaretStops(const Node* edit) const {
  std::vector<CaretStop> stops;
  auto it = elements_.find(edit);
  if (!doc_ || it == elements_.end() || !Rendered(it->second)) return stops;
  const ElementPtr& el = it->second;
  // The edit's text is its children's words and spaces, in order.
  for (size_t i = 0; i < el->get_children_count(); ++i) {
    const ElementPtr piece = el->get_child(static_cast<int>(i));
    std::string text;
    piece->get_text(text);
    const std::wstring wide = Utf8ToWide(text);
    const litehtml::position p = piece->get_placement();
    const litehtml::uint_ptr font = piece->get_font();
    for (size_t j = 0; j < wide.size(); ++j) {
      const int x = p.x + (j ? container_->text_width(WideToUtf8(wide.substr(0, j)).c_str(), font) : 0);
      stops.push_back(CaretStop{x, p.y, p.y + p.height});
    }
    if (i + 1 == el->get_children_count()) stops.push_back(CaretStop{p.x + p.width, p.y, p.y + p.height});
  }
  if (stops.empty()) {
    const litehtml::position content = DocumentBox(el, CONTENT_BOX);
    stops.push_back(CaretStop{content.x, content.y, content.y + el->line_height()});
  }
  const size_t wanted = EditText(edit).size() + 1;
  stops.resize(wanted, stops.back());
  return stops;
}

void Layout::Build() {
  ++builds_;
  extents_.clear();
  elements_.clear();
  nodes_.clear();
  clipping_.clear();
  doc_.reset();
  container_ = std::make_unique<PaintContainer>(engine_);
  doc_ = litehtml::document::createFromUTF8("<html></html>", container_.get(), &bootstrap_);
  ElementPtr root = doc_->root();
  root->clearRecursive();
  Node* top = engine_->root();
  for (const auto& attribute : AttributesOf(top, true)) root->set_attr(attribute.first.c_str(), attribute.second.c_str());
  elements_[top] = root;
  nodes_[root.get()] = top;
  AddChildren(top, root);
  pageStyles_.clear();
  for (const StyleSheet& sheet : engine_->styleSheets()) {
    pageStyles_.parse_stylesheet(sheet.drawingText().c_str(), nullptr, doc_, nullptr);
  }
  pageStyles_.sort_selectors();
  // The steps litehtml takes for a parsed document, on the tree made from ours.
  root->apply_stylesheet(context_.master_css());
  root->parse_attributes();
  root->apply_stylesheet(pageStyles_);
  root->parse_styles();
  root->init();
  clipping_.clear();
  NoteClipping(root);
}

// In document order: the scroll bars a paint adds are found once per document instead of by a
// walk over every element at every paint.
void Layout::NoteClipping(const ElementPtr& el) {
  auto it = nodes_.find(el.get());
  if (it != nodes_.end() && Clips(el)) clipping_.push_back(it->second);
  for (size_t i = 0; i < el->get_children_count(); ++i) NoteClipping(el->get_child(static_cast<int>(i)));
}

ElementPtr Layout::Make(Node* node) {
  litehtml::string_map attributes = AttributesOf(node, false);
  // An empty edit without the focus shows its "novalue" hint, and is :empty for style sheets.
  const std::wstring* hint = ShowsValue(node) ? node->FindAttribute("novalue") : nullptr;
  const bool showHint = hint && !hint->empty() && EditText(node).empty() && !(node->state & STATE_FOCUS);
  if (showHint) attributes["hl-empty"] = "";
  ElementPtr el = MakeLayoutElement(node->tag(), doc_, this, (node->state & STATE_POPUP) != 0);
  if (el) {
    el->set_tagName(node->tag().c_str());
    for (const auto& attribute : attributes) el->set_attr(attribute.first.c_str(), attribute.second.c_str());
  } else {
    el = doc_->create_element(node->tag().c_str(), attributes);
  }
  elements_[node] = el;
  nodes_[el.get()] = node;
  if (showHint) {
    AddText(WideToUtf8(*hint), el);
  } else if (ShowsValue(node)) {
    AddText(ShownValue(node), el);
  }
  AddChildren(node, el);
  return el;
}

void Layout::AddChildren(Node* node, const ElementPtr& parent) {
  // Rows written straight into a table (our pages do, and our tree keeps them so) go into a row
  // group of the renderer's own, which litehtml's tables need.
  ElementPtr rows;
  for (Node* child : node->nodes()) {
    if (!child->IsElement()) {
      if (TableStructure(node) && child->Text().find_first_not_of(L" \t\r\n\f") == std::wstring::npos) continue;
      rows.reset();
      AddText(WideToUtf8(child->Text()), parent);
      continue;
    }
    if (Skipped(child)) continue;
    if (node->tag() == "table" && child->tag() == "tr") {
      if (!rows) {
        rows = doc_->create_element("tbody", litehtml::string_map());
        parent->appendChild(rows);
      }
      rows->appendChild(Make(child));
      continue;
    }
    rows.reset();
    parent->appendChild(Make(child));
  }
}

// Words and spaces as litehtml's own parser makes them, so text wraps between words.
void Layout::AddText(const std::string& text, const ElementPtr& parent) {
  container_->split_text(
      text.c_str(), [&](const char* word) { parent->appendChild(std::make_shared<litehtml::el_text>(word, doc_)); },
      [&](const char* space) { parent->appendChild(std::make_shared<litehtml::el_space>(space, doc_)); });
}

bool Layout::Box(const Node* node, UINT areas, RECT* out) const {
  auto it = elements_.find(node);
  if (!doc_ || it == elements_.end() || !Rendered(it->second)) return false;
  const ElementPtr& el = it->second;
  litehtml::position box = DocumentBox(el, areas & 0xF0);
  int originX = 0, originY = 0;
  switch (areas & 0x0F) {
    case SELF_RELATIVE: {
      const litehtml::position self = el->get_placement();
      originX = self.x;
      originY = self.y;
      break;
    }
    case CONTAINER_RELATIVE:
      if (ElementPtr parent = el->parent()) {
        const litehtml::position container = parent->get_placement();
        originX = container.x;
        originY = container.y;
      }
      break;
    default:  // the root's and the view's origins are the document's: the view itself does not scroll
      break;
  }
  *out = RECT{box.left() - originX, box.top() - originY, box.right() - originX, box.bottom() - originY};
  return true;
}

int Layout::Height() const { return doc_ ? doc_->height() : 0; }

int Layout::Width() const { return doc_ ? doc_->width() : 0; }

int Layout::MinWidth(int height) {
  const int width = width_;
  if (!Update(1, height)) return 0;
  const int narrowest = doc_->width();
  Update(width, height);
  return narrowest;
}

Node* Layout::NodeAt(int x, int y) const {
  if (!doc_) return nullptr;
  ElementPtr hit = doc_->root()->get_element_by_point(x, y, x, y);
  // Content scrolled or overflowing out of an element that clips it is not there to be hit.
  for (ElementPtr e = hit ? hit->parent() : nullptr; e; e = e->parent()) {
    if (Clips(e) && !DocumentBox(e, BORDER_BOX).is_point_inside(x, y)) hit = e->parent();
  }
  for (ElementPtr el = hit; el; el = el->parent()) {
    auto it = nodes_.find(el.get());
    if (it != nodes_.end()) return it->second;
  }
  return nullptr;
}

void Layout::Paint(cairo_t* cr, int width, int height) {
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, width, height);
  cairo_clip(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  if (Update(width, height)) {
    painted_ = signature_;
    paintedRevision_ = revision_;
    paintedEditing_ = EditingSignature();
    // Only what the target shows: a strip of a tall page, or the part of a window being redrawn.
    double x1, y1, x2, y2;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    const int left = static_cast<int>(x1), top = static_cast<int>(y1);
    litehtml::position clip(left, top, static_cast<int>(x2 + 0.999) - left, static_cast<int>(y2 + 0.999) - top);
    doc_->draw(reinterpret_cast<litehtml::uint_ptr>(cr), 0, 0, &clip);
    PaintEditing(cr);
    PaintScrollBars(*this, engine_, cr);
  }
  cairo_restore(cr);
}

template <typename Work>
bool Layout::InPopup(const Node* popup, const Work& work) const {
  auto it = elements_.find(popup);
  if (!doc_ || it == elements_.end() || !Rendered(it->second)) return false;
  const ElementPtr& el = it->second;
  const ElementPtr parent = el->parent();
  const litehtml::position origin = parent ? parent->get_placement() : litehtml::position();
  ownWindow_ = el.get();
  work(el, origin);
  ownWindow_ = nullptr;
  return true;
}

void Layout::PaintPopup(const Node* popup, cairo_t* cr, int width, int height) {
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, width, height);
  cairo_clip(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  InPopup(popup, [&](const ElementPtr& el, const litehtml::position& origin) {
    const litehtml::position box = DocumentBox(el, BORDER_BOX);
    cairo_translate(cr, -box.x, -box.y);
    const litehtml::uint_ptr hdc = reinterpret_cast<litehtml::uint_ptr>(cr);
    el->draw(hdc, origin.x, origin.y, &box);
    el->draw_stacking_context(hdc, origin.x, origin.y, &box, true);
  });
  cairo_restore(cr);
}

Node* Layout::NodeInPopup(const Node* popup, int x, int y) const {
  Node* found = nullptr;
  InPopup(popup, [&](const ElementPtr& el, const litehtml::position& origin) {
    ElementPtr hit = el->get_element_by_point(x - origin.x, y - origin.y, x, y);
    if (!hit && DocumentBox(el, BORDER_BOX).is_point_inside(x, y)) hit = el;
    for (; hit; hit = hit->parent()) {
      auto it = nodes_.find(hit.get());
      if (it == nodes_.end()) continue;
      if (it->second->IsInside(popup)) found = it->second;
      return;
    }
  });
  return found;
}

bool Layout::ChangedSincePaint() const {
  if (!engine_->root()) return false;
  if (EditingSignature() != paintedEditing_) return true;
  const uint64_t revision = DomRevision();
  if (revision == paintedRevision_) return false;
  if (followed_ > paintedRevision_) return true;
  if (Signature() != painted_) return true;
  paintedRevision_ = revision;  // a change elsewhere: this page still shows what was painted
  return false;
}

std::string Layout::EditingSignature() const {
  const Node* edit = engine_->focus();
  if (!edit || BuiltinKind(engine_, edit) != Builtin::kEdit) return std::string();
  return std::to_string(reinterpret_cast<uintptr_t>(edit)) + ':' + std::to_string(edit->caret) + ':' +
         std::to_string(edit->anchor) + (engine_->caretShown ? "|" : "");
}

// The focused edit's selection as a translucent band over its text, and its caret.
void Layout::PaintEditing(cairo_t* cr) {
  const Node* edit = engine_->focus();
  if (!edit || BuiltinKind(engine_, edit) != Builtin::kEdit) return;
  const std::vector<CaretStop> stops = CaretStops(edit);
  if (stops.empty()) return;
  const size_t last = stops.size() - 1;
  const size_t caret = std::min(edit->caret, last), anchor = std::min(edit->anchor, last);
  cairo_save(cr);
  const litehtml::position clip = DocumentBox(elements_.at(edit), PADDING_BOX);
  cairo_rectangle(cr, clip.x, clip.y, clip.width, clip.height);
  cairo_clip(cr);
  cairo_set_source_rgba(cr, 0.2, 0.45, 0.9, 0.4);
  for (size_t i = std::min(caret, anchor); i < std::max(caret, anchor); ++i) {
    const CaretStop& from = stops[i];
    const CaretStop& to = stops[i + 1];
    // A character that ends its line (a line break, a wrap) is selected up to the edit's edge.
    const int right = to.top == from.top ? to.x : clip.right();
    if (right > from.x) cairo_rectangle(cr, from.x, from.top, right - from.x, from.bottom - from.top);
  }
  cairo_fill(cr);
  const CaretStop& at = stops[caret];
  if (engine_->caretShown) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_rectangle(cr, at.x, at.top, 1, std::max(1, at.bottom - at.top));
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

void Layout::DrawForegroundImage(cairo_t* cr, const ElementPtr& el) {
  const char* image = el->get_style_property("foreground-image", false, nullptr);
  if (!image) return;
  litehtml::tstring url;
  litehtml::css::parse_css_url(image, url);
  cairo_surface_t* surface = url.empty() ? nullptr : container_->Image(url);
  if (!surface) return;
  litehtml::background_paint bg;
  bg.image = url;
  bg.color = litehtml::web_color(0, 0, 0, 0);
  bg.border_box = DocumentBox(el, BORDER_BOX);
  bg.clip_box = bg.origin_box = DocumentBox(el, PADDING_BOX);
  bg.image_size.width = cairo_image_surface_get_width(surface);
  bg.image_size.height = cairo_image_surface_get_height(surface);
  const std::string repeat = el->get_style_property("foreground-repeat", false, "no-repeat");
  bg.repeat = static_cast<litehtml::background_repeat>(
      litehtml::value_index(repeat, background_repeat_strings, litehtml::background_repeat_no_repeat));
  std::istringstream position(el->get_style_property("foreground-position", false, "left top"));
  std::string x = "left", y = "top";
  position >> x >> y;
  if (x == "top" || x == "bottom") std::swap(x, y);
  bg.position_x = bg.origin_box.x + PlaceOnAxis(x, bg.origin_box.width - bg.image_size.width);
  bg.position_y = bg.origin_box.y + PlaceOnAxis(y, bg.origin_box.height - bg.image_size.height);
  container_->draw_background(reinterpret_cast<litehtml::uint_ptr>(cr), bg);
}

}  // namespace Html
}  // namespace Platform
