// Style sheets as far as the document model needs them before anything is drawn: rules of
// selectors and declarations, @media blocks chosen by the engine's media type, @import, and the
// declarations of style attributes. The cascade answers one property of one element at a time
// (behavior, display, width, height, images ...); drawing takes each sheet's drawing text.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Platform/htmlayout/Selector.h"

namespace Platform {
namespace Html {

class Node;

struct Declaration {
  std::string property;  // lower case
  std::wstring value;
  bool important = false;
};

std::vector<Declaration> ParseDeclarations(const std::string& text);

struct StyleRule {
  SelectorList selectors;
  std::vector<Declaration> declarations;
};

class StyleSheet {
 public:
  // `media` is the engine's media type; `import` is asked for the text of each @import address.
  void Parse(const std::string& text, const std::wstring& media,
             const std::function<std::string(const std::wstring& url)>& import);
  const std::vector<StyleRule>& rules() const { return rules_; }
  // The sheet as the renderer takes it: only the @media blocks that apply, @import'ed sheets in
  // place, element-state classes (:checked, :current, :hover ...) as tests of the attributes the
  // renderer sets for the states of each element.
  const std::string& drawingText() const { return drawingText_; }

 private:
  void ParseBlock(const std::string& text, size_t& i, size_t end, const std::wstring& media,
                  const std::function<std::string(const std::wstring&)>& import, int depth);
  std::vector<StyleRule> rules_;
  std::string drawingText_;
};

// The value a property takes for an element: style set at run time, then the style attribute,
// then the rules of the sheets by importance, specificity and order. Empty when nothing sets it.
std::wstring CascadedValue(const Node* node, const std::string& property, const std::vector<StyleSheet>& sheets);

// Whether a media list ("screen, print") applies to the engine's media type; "all" always does.
bool MediaApplies(const std::string& list, const std::wstring& media);

// The address inside url(...), unquoted; the text itself when it is not a url(...).
std::wstring UrlOf(const std::wstring& value);

}  // namespace Html
}  // namespace Platform
