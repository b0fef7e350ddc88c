// Pages of the HTML engine: parsed, their style sheets read and every rule's selectors matched,
// and elements cloned the way the engine clones them (outer HTML parsed again). Promise: a clone
// is the same tree as its original.
#include <functional>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "Platform/htmlayout/Css.h"
#include "Platform/htmlayout/Markup.h"
#include "Platform/htmlayout/Selector.h"
#include "Platform/kernel/CodePages.h"

namespace {

using Platform::Html::Node;
using Platform::Html::NodeRef;

const size_t kMostClones = 64;

// Adjacent texts are one text once the markup is parsed again.
std::vector<std::string> Shape(const Node* node) {
  std::vector<std::string> shape;
  std::function<void(const Node*)> walk = [&](const Node* n) {
    if (!n->IsElement()) {
      const std::string text = "#" + Platform::WideToUtf8(n->Text());
      if (!shape.empty() && shape.back()[0] == '#') shape.back() += text.substr(1);
      else shape.push_back(text);
      return;
    }
    std::string open = "<" + n->tag();
    for (const auto& a : n->attributes()) open += " " + a.name + "=" + Platform::WideToUtf8(a.value);
    shape.push_back(open);
    for (const Node* child : n->nodes()) walk(child);
    shape.push_back("</" + n->tag());
  };
  walk(node);
  return shape;
}

bool IsClonedAlone(const Node* node) {
  const std::string& tag = node->tag();
  return tag != "html" && tag != "head" && tag != "body";
}

// A script whose text holds "<!--" cannot always be written back: after "<!--<script" the end tag
// the writer adds is read as more of the script's text, as HTML reads it. No page holds one.
bool HoldsEscapedScript(const Node* node) {
  if (!node->IsElement()) return false;
  if (node->tag() == "script" && node->Text().find(L"<!--") != std::wstring::npos) return true;
  for (const Node* child : node->nodes()) {
    if (HoldsEscapedScript(child)) return true;
  }
  return false;
}

void CheckClones(Node* root) {
  size_t clones = 0;
  std::function<void(Node*)> walk = [&](Node* n) {
    if (clones >= kMostClones || !n->IsElement()) return;
    if (IsClonedAlone(n) && !HoldsEscapedScript(n)) {
      ++clones;
      std::vector<Node*> copy = Platform::Html::ParseFragment(Platform::Html::OuterHtml(n));
      FUZZ_CHECK(!copy.empty());
      FUZZ_CHECK(Shape(copy.front()) == Shape(n));
      for (Node* c : copy) c->Release();
    }
    for (Node* child : n->nodes()) walk(child);
  };
  walk(root);
}

void CheckStyles(Node* root) {
  std::vector<Platform::Html::StyleSheet> sheets;
  std::vector<Node*> elements;
  std::function<void(Node*)> walk = [&](Node* n) {
    if (!n->IsElement()) return;
    elements.push_back(n);
    if (n->tag() == "style") {
      sheets.emplace_back();
      sheets.back().Parse(Platform::WideToUtf8(n->Text()), L"screen", [](const std::wstring&) { return std::string(); });
    }
    if (const std::wstring* style = n->FindAttribute("style")) Platform::Html::ParseDeclarations(Platform::WideToUtf8(*style));
    for (Node* child : n->nodes()) walk(child);
  };
  walk(root);
  for (const auto& sheet : sheets) {
    for (const auto& rule : sheet.rules()) {
      Platform::Html::SelectDescendants(root, rule.selectors, [](Node*) { return false; });
    }
  }
  for (size_t i = 0; i < elements.size() && i < kMostClones; ++i) {
    Platform::Html::CascadedValue(elements[i], "display", sheets);
    Platform::Html::CascadedValue(elements[i], "behavior", sheets);
  }
}

}  // namespace

TESSEL_FUZZ_TARGET(HtmlPages) {
  NodeRef root = NodeRef::Adopt(Platform::Html::ParsePage(Fuzz::Bytes(data, size)));
  FUZZ_CHECK(root.get());
  CheckStyles(root.get());
  CheckClones(root.get());
  Platform::Html::SelectorList selectors;
  Platform::Html::SelectorList::Parse(Fuzz::Bytes(data, size), selectors);
  return 0;
}

TESSEL_FUZZ_SEEDS(HtmlPages) {
  return {
      "<html><head><style>.a > b, #x[k^='v']:hover { display: block; behavior: button }"
      "@media screen { p + i ~ u { width: 3px } }</style></head>"
      "<body><div class=\"a\" id=\"x\" k=\"value\"><b>bold &amp; <i>it</i></b><widget type=\"select\">"
      "<option value=\"1\">one</option></widget><table><tr><td>cell</td></tr></table>"
      "<img src=\"a.png\"/><input type=\"text\" value=\"&quot;q&quot;\"/></div>"
      "<popup style=\"width:10px\"><caption>t</caption></popup><script>if (a < b) x();</script>"
      "<textarea>x &lt; y</textarea><col span=2><!-- note --></body></html>",
      ".a > b, #x[k^='v']:hover, :root>.strip, p:first-child ~ i:last-child, [a|=\"en\"]",
  };
}
