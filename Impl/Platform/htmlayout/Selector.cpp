#include "Platform/htmlayout/Selector.h"

#include <cctype>
#include <cstring>
#include <cwctype>

#include "Platform/htmlayout/Node.h"
#include "Platform/kernel/CodePages.h"

namespace Platform {
namespace Html {
namespace {

struct StateName {
  const char* name;
  UINT bits;
};

// The element-state classes and their state bits (STATE_* of the element functions).
const StateName kStates[] = {
    {"link", 0x1},          {"hover", 0x2},        {"active", 0x4},        {"focus", 0x8},
    {"visited", 0x10},      {"current", 0x20},     {"checked", 0x40},      {"disabled", 0x80},
    {"read-only", 0x100},   {"expanded", 0x200},   {"collapsed", 0x400},   {"incomplete", 0x800},
    {"animating", 0x1000},  {"focusable", 0x2000}, {"anchor", 0x4000},     {"synthetic", 0x8000},
    {"owns-popup", 0x10000}, {"tab-focus", 0x20000}, {"empty", 0x40000},   {"busy", 0x80000},
    {"drag-over", 0x100000}, {"drop-target", 0x200000}, {"moving", 0x400000}, {"copying", 0x800000},
    {"drag-source", 0x1000000}, {"drop-marker", 0x2000000}, {"pressed", 0x4000000}, {"popup", 0x8000000},
    {"ltr", 0x10000000},    {"rtl", 0x20000000},
};

}  // namespace

UINT StateClassBit(const std::string& name) {
  for (const StateName& state : kStates) {
    if (name == state.name) return state.bits;
  }
  return 0;
}

const char* StateClassName(UINT bit) {
  for (const StateName& state : kStates) {
    if (bit == state.bits) return state.name;
  }
  return nullptr;
}

namespace {

class Reader {
 public:
  explicit Reader(const std::string& text) : s_(text) {}
  bool AtEnd() const { return i_ >= s_.size(); }
  char Peek() const { return AtEnd() ? 0 : s_[i_]; }
  char Take() { return AtEnd() ? 0 : s_[i_++]; }
  bool SkipSpace() {
    size_t start = i_;
    while (!AtEnd() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
    return i_ != start;
  }
  std::string Name() {
    size_t start = i_;
    while (!AtEnd()) {
      unsigned char c = static_cast<unsigned char>(s_[i_]);
      if (!(std::isalnum(c) || c == '-' || c == '_' || c >= 0x80)) break;
      ++i_;
    }
    return s_.substr(start, i_ - start);
  }
  // A quoted string (with backslash escapes) or an unquoted value up to ']'.
  bool Value(std::string& out) {
    SkipSpace();
    char quote = Peek();
    if (quote == '"' || quote == '\'') {
      Take();
      while (!AtEnd() && Peek() != quote) {
        char c = Take();
        if (c == '\\' && !AtEnd()) c = Take();
        out += c;
      }
      return Take() == quote;
    }
    while (!AtEnd() && Peek() != ']') out += Take();
    while (!out.empty() && std::isspace(static_cast<unsigned char>(out.back()))) out.pop_back();
    return !out.empty();
  }

 private:
  const std::string& s_;
  size_t i_ = 0;
};

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool ParseAttribute(Reader& r, SelectorList::Compound& compound) {
  SelectorList::AttributeTest test;
  r.SkipSpace();
  test.name = Lower(r.Name());
  if (test.name.empty()) return false;
  r.SkipSpace();
  char c = r.Take();
  if (c == ']') {
    compound.attributes.push_back(test);
    return true;
  }
  using Op = SelectorList::AttributeTest::Op;
  switch (c) {
    case '=': test.op = Op::kEquals; break;
    case '~': test.op = Op::kIncludes; break;
    case '|': test.op = Op::kDashMatch; break;
    case '^': test.op = Op::kPrefix; break;
    case '$': test.op = Op::kSuffix; break;
    case '*': test.op = Op::kContains; break;
    default: return false;
  }
  if (test.op != Op::kEquals && r.Take() != '=') return false;
  std::string value;
  if (!r.Value(value)) return false;
  test.value = Utf8ToWide(value);
  r.SkipSpace();
  if (r.Take() != ']') return false;
  compound.attributes.push_back(test);
  return true;
}

bool ParsePseudo(Reader& r, SelectorList::Compound& compound) {
  const std::string name = Lower(r.Name());
  if (name == "root") return compound.root = true;
  if (name == "first-child") return compound.firstChild = true;
  if (name == "last-child") return compound.lastChild = true;
  if (name == "enabled") {
    compound.statesOff |= 0x80;
    return true;
  }
  const UINT bit = StateClassBit(name);
  compound.statesOn |= bit;
  return bit != 0;
}

// One compound selector; false when there is none at the reader's position or it is malformed.
bool ParseCompound(Reader& r, SelectorList::Compound& compound, int& specificity) {
  bool any = false;
  if (r.Peek() == '*') {
    r.Take();
    any = true;
  } else if (std::isalpha(static_cast<unsigned char>(r.Peek()))) {
    compound.tag = Lower(r.Name());
    specificity += 1;
    any = true;
  }
  for (;;) {
    char c = r.Peek();
    if (c == '#' || c == '.') {
      r.Take();
      std::string name = r.Name();
      if (name.empty()) return false;
      (c == '#' ? compound.ids : compound.classes).push_back(Utf8ToWide(name));
      specificity += c == '#' ? 10000 : 100;
    } else if (c == '[') {
      r.Take();
      if (!ParseAttribute(r, compound)) return false;
      specificity += 100;
    } else if (c == ':') {
      r.Take();
      if (!ParsePseudo(r, compound)) return false;
      specificity += 100;
    } else {
      break;
    }
    any = true;
  }
  return any;
}

bool ParseComplex(Reader& r, SelectorList::Complex& complex) {
  r.SkipSpace();
  for (;;) {
    SelectorList::Compound compound;
    if (!ParseCompound(r, compound, complex.specificity)) return false;
    complex.parts.push_back(compound);
    bool space = r.SkipSpace();
    char c = r.Peek();
    if (r.AtEnd() || c == ',') return true;
    if (c == '>' || c == '+' || c == '~') {
      r.Take();
      r.SkipSpace();
      complex.combinators.push_back(c);
    } else if (space) {
      complex.combinators.push_back(' ');
    } else {
      return false;
    }
  }
}

bool AttributeMatches(const Node* node, const SelectorList::AttributeTest& test) {
  const std::wstring* value = node->FindAttribute(test.name);
  if (!value) return false;
  using Op = SelectorList::AttributeTest::Op;
  const std::wstring& v = *value;
  const std::wstring& t = test.value;
  switch (test.op) {
    case Op::kExists:
      return true;
    case Op::kEquals:
      return v == t;
    case Op::kIncludes: {
      size_t pos = 0;
      while ((pos = v.find(t, pos)) != std::wstring::npos) {
        bool startOk = pos == 0 || iswspace(v[pos - 1]);
        bool endOk = pos + t.size() == v.size() || iswspace(v[pos + t.size()]);
        if (startOk && endOk) return true;
        ++pos;
      }
      return false;
    }
    case Op::kDashMatch:
      return v == t || (v.size() > t.size() && v.compare(0, t.size(), t) == 0 && v[t.size()] == L'-');
    case Op::kPrefix:
      return !t.empty() && v.compare(0, t.size(), t) == 0;
    case Op::kSuffix:
      return !t.empty() && v.size() >= t.size() && v.compare(v.size() - t.size(), t.size(), t) == 0;
    case Op::kContains:
      return !t.empty() && v.find(t) != std::wstring::npos;
  }
  return false;
}

bool CompoundMatches(const Node* node, const SelectorList::Compound& c, const Node* scope) {
  if (!node->IsElement()) return false;
  if (!c.tag.empty() && node->tag() != c.tag) return false;
  if (c.root && node != scope) return false;
  for (const std::wstring& id : c.ids) {
    const std::wstring* value = node->FindAttribute("id");
    if (!value || *value != id) return false;
  }
  for (const std::wstring& name : c.classes) {
    if (!node->HasClass(name)) return false;
  }
  for (const auto& test : c.attributes) {
    if (!AttributeMatches(node, test)) return false;
  }
  if ((node->state & c.statesOn) != c.statesOn || (node->state & c.statesOff) != 0) return false;
  if (c.firstChild && (!node->parent() || node->PreviousElementSibling())) return false;
  if (c.lastChild && (!node->parent() || node->NextElementSibling())) return false;
  return true;
}

// Matches parts[0..index] with parts[index] on `node`, right to left.
bool MatchesFrom(const SelectorList::Complex& s, size_t index, const Node* node, const Node* scope) {
  if (!CompoundMatches(node, s.parts[index], scope)) return false;
  if (index == 0) return true;
  switch (s.combinators[index - 1]) {
    case '>':
      return node->parent() && MatchesFrom(s, index - 1, node->parent(), scope);
    case '+': {
      const Node* previous = node->PreviousElementSibling();
      return previous && MatchesFrom(s, index - 1, previous, scope);
    }
    case '~':
      for (const Node* p = node->PreviousElementSibling(); p; p = p->PreviousElementSibling()) {
        if (MatchesFrom(s, index - 1, p, scope)) return true;
      }
      return false;
    default:
      for (const Node* p = node->parent(); p; p = p->parent()) {
        if (MatchesFrom(s, index - 1, p, scope)) return true;
      }
      return false;
  }
}

bool Walk(Node* node, const SelectorList& selectors, const Node* scope, const std::function<bool(Node*)>& visit) {
  // A copy of the child list: a visit may change the tree.
  std::vector<NodeRef> children;
  for (Node* child : node->nodes()) {
    if (child->IsElement()) children.emplace_back(child);
  }
  for (const NodeRef& child : children) {
    if (child->parent() != node) continue;
    if (selectors.Matches(child.get(), scope) && visit(child.get())) return true;
    if (Walk(child.get(), selectors, scope, visit)) return true;
  }
  return false;
}

}  // namespace

bool SelectorList::Parse(const std::string& text, SelectorList& out) {
  out.selectors_.clear();
  Reader r(text);
  for (;;) {
    Complex complex;
    if (!ParseComplex(r, complex)) {
      out.selectors_.clear();
      return false;
    }
    out.selectors_.push_back(complex);
    if (r.AtEnd()) return true;
    r.Take();  // ','
  }
}

bool SelectorList::Matches(const Node* node, const Node* scope) const { return MatchSpecificity(node, scope) >= 0; }

int SelectorList::MatchSpecificity(const Node* node, const Node* scope) const {
  int best = -1;
  for (const Complex& s : selectors_) {
    if (s.specificity > best && MatchesFrom(s, s.parts.size() - 1, node, scope)) best = s.specificity;
  }
  return best;
}

bool SelectDescendants(Node* from, const SelectorList& selectors, const std::function<bool(Node*)>& visit) {
  NodeRef keep(from);
  return Walk(from, selectors, from, visit);
}

Node* SelectParent(Node* from, const SelectorList& selectors, UINT depth) {
  const Node* root = from->Top();
  UINT looked = 0;
  for (Node* node = from; node; node = node->parent()) {
    if (depth && looked++ == depth) break;
    if (selectors.Matches(node, root)) return node;
  }
  return nullptr;
}

}  // namespace Html
}  // namespace Platform
