#include "Platform/htmlayout/Engine.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "Platform/htmlayout/Controls.h"
#include "Platform/htmlayout/Layout.h"
#include "Platform/htmlayout/Markup.h"
#include "Platform/htmlayout/PopupWindow.h"
#include "Platform/htmlayout/WindowLink.h"
#include "Platform/kernel/CodePages.h"

namespace Platform {
namespace Html {
namespace {

template <typename Visit>
void ForEachElement(Node* node, const Visit& visit) {
  if (!node->IsElement()) return;
  NodeRef keep(node);
  visit(node);
  std::vector<NodeRef> children;
  for (Node* child : node->nodes()) children.emplace_back(child);
  for (const NodeRef& child : children) {
    if (child->parent() == node) ForEachElement(child.get(), visit);
  }
}

bool HasScheme(const std::wstring& url) {
  size_t colon = url.find(L':');
  if (colon == std::wstring::npos || colon < 2) return false;
  for (size_t i = 0; i < colon; ++i) {
    if (!iswalnum(url[i]) && url[i] != L'+' && url[i] != L'-' && url[i] != L'.') return false;
  }
  return true;
}

std::wstring Lower(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(towlower(c));
  return text;
}

std::vector<std::string> Tokens(const std::wstring& text) {
  std::vector<std::string> out;
  std::wistringstream in(text);
  std::wstring token;
  while (in >> token) {
    while (!token.empty() && token.back() == L',') token.pop_back();
    if (!token.empty()) out.push_back(WideToUtf8(token));
  }
  return out;
}

}  // namespace

Engine::Engine(HWND window) : window_(window) {}

Engine::~Engine() { KillDocument(); }

void Engine::SetCallback(LPHTMLAYOUT_NOTIFY callback, LPVOID param) {
  callback_ = callback;
  callbackParam_ = param;
}

LRESULT Engine::Notify(NMHDR& header, UINT code) {
  header.hwndFrom = window_;
  header.idFrom = ControlIdOf(window_);
  header.code = code;
  if (callback_) return callback_(WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header), callbackParam_);
  return NotifyParent(window_, header);
}

void Engine::KillDocument() {
  changes_.clear();
  changesLost_ = true;
  if (!root_) return;
  NodeRef old = root_;
  Leave(old.get(), true);
  root_ = NodeRef();
  sheets_.clear();
  images_.clear();
  for (const Popup& p : popups_) ClosePopupWindow(p.window, nullptr);
  popups_.clear();
  posted_.clear();
  focus_ = NodeRef();
  capture_ = NodeRef();
  hover_ = NodeRef();
  clickTarget_ = NodeRef();
  selecting = NodeRef();
  layout_.reset();
}

bool Engine::Load(const std::string& bytes, const std::wstring& baseUrl) {
  if (bytes.empty()) return false;
  KillDocument();
  ++contentVersion_;
  NoteOwnChange();
  baseUrl_ = baseUrl;
  Node* root = ParsePage(bytes);
  if (!root) return false;
  root->set_engine(this);
  root_ = NodeRef::Adopt(root);
  CollectStyleSheets(root);
  Enter(root);
  if (root_.get() != root) return true;  // a host replaced the page while it loaded
  NMHDR complete{};
  Notify(complete, HLN_DOCUMENT_COMPLETE);
  return true;
}

bool Engine::LoadFile(const std::wstring& pathOrUrl) {
  std::wstring url = pathOrUrl.compare(0, 7, L"file://") == 0 ? pathOrUrl : L"file://" + pathOrUrl;
  std::string bytes = ReadOwn(url);
  return !bytes.empty() && Load(bytes, url);
}

BOOL Engine::DataReady(const std::wstring& uri, const BYTE* data, DWORD size) {
  std::string bytes(reinterpret_cast<const char*>(data), data ? size : 0);
  if (!pendingUrl_.empty() && uri == pendingUrl_) {
    pendingData_ = bytes;
    pendingAnswered_ = true;
    return TRUE;
  }
  auto image = images_.find(uri);
  if (image == images_.end()) return FALSE;
  image->second = bytes;
  ++contentVersion_;
  NoteOwnChange();
  return TRUE;
}

std::wstring Engine::Resolve(const std::wstring& url) const {
  if (url.empty() || HasScheme(url) || baseUrl_.empty()) return url;
  if (url[0] == L'/' && baseUrl_.compare(0, 7, L"file://") == 0) return L"file://" + url;
  size_t slash = baseUrl_.find_last_of(L"/\\");
  if (slash != std::wstring::npos) return baseUrl_.substr(0, slash + 1) + url;
  // A base of a scheme and a name alone ("res:main.htm") puts its neighbours in that scheme.
  return HasScheme(baseUrl_) ? baseUrl_.substr(0, baseUrl_.find(L':') + 1) + url : url;
}

std::string Engine::ReadOwn(const std::wstring& url) const {
  if (url.compare(0, 7, L"file://") != 0) return std::string();
  std::ifstream in(WideToUtf8(url.substr(7)), std::ios::binary);
  if (!in) return std::string();
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Engine::Request(const std::wstring& url, UINT type, Node* initiator, bool* found) {
  const std::wstring full = Resolve(url);
  NMHL_LOAD_DATA request{};
  request.uri = full.c_str();
  request.dataType = type;
  request.principal = root_.get();
  request.initiator = initiator;
  pendingUrl_ = full;
  pendingData_.clear();
  pendingAnswered_ = false;
  LRESULT result = Notify(request.hdr, HLN_LOAD_DATA);
  std::string data;
  bool ok = true;
  if (pendingAnswered_) {
    data.swap(pendingData_);
  } else if (request.outData && request.outDataSize) {
    data.assign(static_cast<const char*>(request.outData), request.outDataSize);
  } else if (result != LOAD_DISCARD) {
    data = ReadOwn(full);
    ok = !data.empty();
  } else {
    ok = false;
  }
  pendingUrl_.clear();
  if (ok) {
    NMHL_DATA_LOADED loaded{};
    loaded.uri = full.c_str();
    loaded.data = data.data();
    loaded.dataSize = static_cast<DWORD>(data.size());
    loaded.dataType = type;
    Notify(loaded.hdr, HLN_DATA_LOADED);
  }
  if (found) *found = ok;
  return data;
}

void Engine::CollectStyleSheets(Node* root) {
  auto import = [this](const std::wstring& url) { return Request(url, HLRT_DATA_STYLE, nullptr, nullptr); };
  ForEachElement(root, [&](Node* node) {
    const std::wstring* media = node->FindAttribute("media");
    if (media && !media->empty() && !MediaApplies(WideToUtf8(*media), media_)) return;
    if (node->tag() == "style") {
      sheets_.emplace_back();
      sheets_.back().Parse(WideToUtf8(node->Text()), media_, import);
    } else if (node->tag() == "link" && Lower(node->Attr("rel")) == L"stylesheet" && !node->Attr("href").empty()) {
      bool found = false;
      std::string text = Request(node->Attr("href"), HLRT_DATA_STYLE, node, &found);
      if (!found) return;
      sheets_.emplace_back();
      sheets_.back().Parse(text, media_, import);
    }
  });
  // Images the sheets name are asked for with the page's own.
  for (const StyleSheet& sheet : sheets_) {
    for (const StyleRule& rule : sheet.rules()) {
      for (const Declaration& d : rule.declarations) {
        if (d.property.find("image") != std::string::npos && d.value.find(L"url(") != std::wstring::npos) {
          RequestImage(UrlOf(d.value), nullptr);
        }
      }
    }
  }
}

void Engine::RequestImage(const std::wstring& url, Node* initiator) {
  if (url.empty() || images_.count(Resolve(url))) return;
  bool found = false;
  std::string data = Request(url, HLRT_DATA_IMAGE, initiator, &found);
  images_[Resolve(url)] = data;
}

const std::string* Engine::ImageData(const std::wstring& url) {
  RequestImage(url, nullptr);
  auto it = images_.find(Resolve(url));
  return it == images_.end() || it->second.empty() ? nullptr : &it->second;
}

void Engine::RequestImages(Node* node) {
  if (node->tag() == "img") RequestImage(node->Attr("src"), node);
  if (const std::wstring* style = node->FindAttribute("style")) {
    for (const Declaration& d : ParseDeclarations(WideToUtf8(*style))) {
      if (d.property.find("image") != std::string::npos && d.value.find(L"url(") != std::wstring::npos) {
        RequestImage(UrlOf(d.value), node);
      }
    }
  }
}

void Engine::NoteAppended(Node* child) { NoteChange(Change::kAppended, child, child->parent()); }

void Engine::NoteRemoved(Node* child, Node* parent) { NoteChange(Change::kRemoved, child, parent); }

void Engine::NoteScrolled(Node* node) { NoteChange(Change::kScrolled, node, nullptr); }

void Engine::NoteOwnChange() {
  NoteAttributedDomChange();
  lastOwnChange_ = DomRevision();
}

void Engine::NoteChange(Change::Kind kind, Node* node, Node* parent) {
  NoteAttributedDomChange();
  if (changes_.size() >= kChangesKept) {
    changes_.clear();
    changesLost_ = true;
  }
  changes_.push_back(Change{DomRevision(), kind, NodeRef(node), NodeRef(parent)});
}

bool Engine::ChangesSince(uint64_t revision, std::vector<Change>* out) const {
  if (changesLost_ || lastOwnChange_ > revision) return false;
  out->clear();
  for (const Change& change : changes_) {
    if (change.revision > revision) out->push_back(change);
  }
  return true;
}

void Engine::ForgetChangesUpTo(uint64_t revision) {
  while (!changes_.empty() && changes_.front().revision <= revision) changes_.pop_front();
  changesLost_ = false;
}

void Engine::Enter(Node* subtree) {
  std::vector<NodeRef> widgets;
  ForEachElement(subtree, [&](Node* node) {
    if (node->engine() != this) return;
    if (!node->initialized) {
      node->initialized = true;
      InitControlState(this, node);
      AttachBehaviors(node);
    }
    RequestImages(node);
    if (node->tag() == "widget" && BuiltinKind(this, node) == Builtin::kNone && !node->control) widgets.emplace_back(node);
  });
  for (const NodeRef& widget : widgets) {
    if (widget->engine() == this && !widget->control) CreateControl(widget.get());
  }
}

void Engine::Leave(Node* subtree, bool dying) {
  ForEachElement(subtree, [&](Node* node) {
    if (node->control) DestroyControl(node);
    if (dying) DetachHandlers(node);
  });
  auto inside = [subtree](const NodeRef& ref) { return ref && ref->IsInside(subtree); };
  for (NodeRef* held : {&focus_, &capture_, &hover_, &clickTarget_}) {
    if (inside(*held)) *held = NodeRef();
  }
  for (size_t i = popups_.size(); i-- > 0;) {
    if (!inside(popups_[i].popup) && !inside(popups_[i].anchor)) continue;
    const HWND window = popups_[i].window;
    popups_.erase(popups_.begin() + static_cast<std::ptrdiff_t>(i));
    ClosePopupWindow(window, popups_.empty() ? nullptr : popups_.back().window);
  }
  if (dying) subtree->Kill();
}

void Engine::AttachBehaviors(Node* node) {
  for (const std::string& name : Tokens(Style(node, "behavior"))) {
    if (node->dead()) return;
    NMHL_ATTACH_BEHAVIOR request{};
    request.element = node;
    request.behaviorName = name.c_str();
    Notify(request.hdr, HLN_ATTACH_BEHAVIOR);
    if (!request.elementProc) continue;
    node->handlers.push_back({reinterpret_cast<ElementProc>(request.elementProc), request.elementTag, request.elementEvents});
    if (request.elementEvents & DISABLE_INITIALIZATION) continue;
    INITIALIZATION_PARAMS init{BEHAVIOR_ATTACH};
    request.elementProc(request.elementTag, node, HANDLE_INITIALIZATION, &init);
  }
}

void Engine::DetachHandlers(Node* node) {
  std::vector<HandlerEntry> handlers;
  handlers.swap(node->handlers);
  for (const HandlerEntry& h : handlers) {
    if (h.subscription & DISABLE_INITIALIZATION) continue;
    INITIALIZATION_PARAMS init{BEHAVIOR_DETACH};
    h.proc(h.tag, node, HANDLE_INITIALIZATION, &init);
  }
}

void Engine::CreateControl(Node* widget) {
  NMHL_CREATE_CONTROL request{};
  request.helement = widget;
  request.inHwndParent = window_;
  Notify(request.hdr, HLN_CREATE_CONTROL);
  if (!request.outControlHwnd || widget->dead()) return;
  widget->control = request.outControlHwnd;
  controls_.emplace_back(widget);
  PlaceWidget(widget);
  Notify(request.hdr, HLN_CONTROL_CREATED);
}

void Engine::DestroyControl(Node* widget) {
  NMHL_DESTROY_CONTROL request{};
  request.helement = widget;
  request.inoutControlHwnd = widget->control;
  widget->control = nullptr;
  Notify(request.hdr, HLN_DESTROY_CONTROL);
  if (request.inoutControlHwnd) DestroyControlWindow(request.inoutControlHwnd);
}

// Only the widgets with windows are visited, not the whole tree: a conversation of thousands of
// items is updated at every message appended to it.
void Engine::PlaceControls() {
  if (!root_) return;
  controls_.erase(std::remove_if(controls_.begin(), controls_.end(),
                                 [](const NodeRef& widget) { return widget->dead() || !widget->control; }),
                  controls_.end());
  const std::vector<NodeRef> controls = controls_;
  for (const NodeRef& widget : controls) {
    // One taken out of the page keeps its window until it leaves the document for good.
    if (widget->control && widget->IsInside(root_.get())) PlaceWidget(widget.get());
  }
}

// A widget that is not shown (display none or hidden, itself or an ancestor, such as a tab panel
// that is not selected) hides its window; shown again, the window it hid comes back.
void Engine::PlaceWidget(Node* widget) {
  bool shown = true;
  for (Node* n = widget; n && shown; n = n->parent()) {
    shown = Style(n, "display") != L"none" && Style(n, "visibility") != L"hidden";
  }
  if (shown != !widget->controlHidden) {
    widget->controlHidden = !shown;
    ShowControl(widget->control, shown);
  }
  if (shown) PlaceControl(widget->control, Location(widget, ROOT_RELATIVE | BORDER_BOX));
}

void Engine::Update() {
  PlaceControls();
  Repaint(window_);
  RefreshPopups();
}

void Engine::RepaintIfChanged() {
  if (!layout_ || !layout_->ChangedSincePaint()) return;
  Repaint(window_);
  RefreshPopups();
}

std::wstring Engine::Style(const Node* node, const std::string& property) const {
  return CascadedValue(node, property, sheets_);
}

Layout* Engine::Laid() const {
  if (!root_) return nullptr;
  if (!layout_) layout_ = std::make_unique<Layout>(const_cast<Engine*>(this));
  const SIZE size = ClientSize(window_);
  return layout_->Update(size.cx, size.cy) ? layout_.get() : nullptr;
}

RECT Engine::Location(const Node* node, UINT areas) const {
  RECT rect{0, 0, 0, 0};
  Layout* layout = Laid();
  if (layout) layout->Box(node, areas, &rect);
  return rect;
}

UINT Engine::MinHeight(int width) const {
  Layout* layout = Laid();
  if (!layout) return 0;
  layout->Update(width, ClientSize(window_).cy);
  return static_cast<UINT>(layout->Height());
}

UINT Engine::MinWidth() const {
  Layout* layout = Laid();
  return layout ? static_cast<UINT>(layout->MinWidth(ClientSize(window_).cy)) : 0;
}

Node* Engine::NodeAt(POINT point) const {
  Layout* layout = Laid();
  return layout ? layout->NodeAt(point.x, point.y) : nullptr;
}

std::vector<CaretStop> Engine::CaretStops(const Node* edit) const {
  Layout* layout = Laid();
  return layout ? layout->CaretStops(edit) : std::vector<CaretStop>();
}

void Engine::Paint(cairo_t* cr, int width, int height) {
  if (!root_) return;
  if (!layout_) layout_ = std::make_unique<Layout>(this);
  layout_->Paint(cr, width, height);
}

}  // namespace Html
}  // namespace Platform
