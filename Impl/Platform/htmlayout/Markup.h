// Markup in and out of the document tree: pages and fragments parsed with gumbo, and the inner and
// outer HTML of an element as UTF-8.
//
// The engine's pages are not HTML5 documents: they use elements of their own (widget, popup,
// caption and option outside a select, rows appended to tables) and expect them to nest as
// written. So before gumbo sees the markup every element name except the few whose content or
// emptiness gumbo must know (html, head, body, style, script, title, textarea and the void
// elements) gets a private prefix: gumbo then builds the tree exactly as written, without the
// HTML5 repairs (implicit tbody, elements dropped outside their table or select), and the prefix
// is taken off again in our tree.
#pragma once

#include <string>
#include <vector>

#include "Platform/htmlayout/Node.h"

namespace Platform {
namespace Html {

// A whole page: the root element ("html") with the caller's count. A leading UTF-8 byte-order
// mark is skipped.
Node* ParsePage(const std::string& utf8);
// A fragment for an element's content: its top nodes, each with the caller's count.
std::vector<Node*> ParseFragment(const std::string& utf8);

std::string OuterHtml(const Node* node);
std::string InnerHtml(const Node* node);

bool IsVoidElement(const std::string& tag);

}  // namespace Html
}  // namespace Platform
