// CSS selectors as the engine's pages and code use them: type, *, #id, .class, attribute presence
// and value tests ([a], [a=v], [a="v"], [a='v'] compare the whole value exactly; ~= |= ^= $= *=
// as in CSS), :root, the structural :first-child and :last-child, the element-state classes
// (:current, :checked, :expanded, :hover, :focus, :disabled ...), :enabled, the descendant, child
// and sibling combinators, and lists separated by commas.
//
// :root stands for the element a search starts from (for a style sheet: the document's root), so
// ":root>.strip" searched from a tab box finds the box's own strip.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Platform/kernel/WinTypes.h"

namespace Platform {
namespace Html {

class Node;

class SelectorList {
 public:
  // False for a text that is not a selector list; `out` is then empty.
  static bool Parse(const std::string& text, SelectorList& out);

  bool empty() const { return selectors_.empty(); }
  bool Matches(const Node* node, const Node* scope) const;
  // The highest specificity among the selectors that match, -1 when none does.
  int MatchSpecificity(const Node* node, const Node* scope) const;

  struct AttributeTest {
    enum Op { kExists, kEquals, kIncludes, kDashMatch, kPrefix, kSuffix, kContains };
    std::string name;
    Op op = kExists;
    std::wstring value;
  };
  struct Compound {
    std::string tag;  // empty for any element
    std::vector<std::wstring> ids;
    std::vector<std::wstring> classes;
    std::vector<AttributeTest> attributes;
    UINT statesOn = 0;
    UINT statesOff = 0;
    bool root = false;
    bool firstChild = false;
    bool lastChild = false;
  };
  struct Complex {
    std::vector<Compound> parts;   // left to right
    std::vector<char> combinators;  // between parts[i] and parts[i + 1]: ' ', '>', '+', '~'
    int specificity = 0;
  };

 private:
  std::vector<Complex> selectors_;
};

// The state bit of an element-state class ("checked": STATE_CHECKED), 0 for any other name; and
// the class of one state bit, null for none.
UINT StateClassBit(const std::string& name);
const char* StateClassName(UINT bit);

// Visits the element descendants of `from` in document order (not `from` itself) that match,
// until `visit` returns true. Returns whether a visit stopped the walk.
bool SelectDescendants(Node* from, const SelectorList& selectors, const std::function<bool(Node*)>& visit);
// The element itself or its nearest ancestor that matches, looking at most `depth` elements up
// (0: up to the document's root; 1: the element alone). :root is the document's root.
Node* SelectParent(Node* from, const SelectorList& selectors, UINT depth);

}  // namespace Html
}  // namespace Platform
