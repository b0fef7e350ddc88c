// Parts of a page made by the code: an element with its attributes and its text set before it
// joins the page, so that a text from outside shows as the characters it holds and a control
// (an input, a check box) starts as the kind its attributes make it.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "Platform/htmlayout/Dom.h"

namespace PageElements {

typedef std::initializer_list<std::pair<const char*, std::wstring>> Attributes;

// The new last child of `parent`.
htmlayout::dom::element Append(htmlayout::dom::element& parent, const char* tag, Attributes attributes = {},
                               const std::wstring& text = std::wstring());

// The first child of `parent` whose attribute `name` is `value`, compared as texts; empty when
// there is none.
htmlayout::dom::element ChildWith(const htmlayout::dom::element& parent, const char* name, const std::wstring& value);
// The same among all of `parent`'s descendants, in document order.
htmlayout::dom::element DescendantWith(const htmlayout::dom::element& parent, const char* name,
                                       const std::wstring& value);

}  // namespace PageElements
