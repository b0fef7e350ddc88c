#include "Platform/htmlayout/Markup.h"

#include <gumbo.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>

#include "Platform/kernel/CodePages.h"

namespace Platform {
namespace Html {
namespace {

const char kPrefix[] = "t-";
const size_t kPrefixLength = sizeof(kPrefix) - 1;

const std::set<std::string>& VoidElements() {
  static const std::set<std::string> names = {"area", "base", "br",   "col",   "embed", "hr",  "img",
                                              "input", "link", "meta", "param", "source", "track", "wbr"};
  return names;
}

// Elements whose content is text up to their end tag.
const std::set<std::string>& RawTextElements() {
  static const std::set<std::string> names = {"style", "script", "title", "textarea"};
  return names;
}

bool KeepsItsName(const std::string& name) {
  static const std::set<std::string> structural = {"html", "head", "body"};
  return structural.count(name) || RawTextElements().count(name) ||
         (VoidElements().count(name) && name != "col");
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The end of a tag name that starts at `from`, as the tokenizer reads it: at a space, '/' or '>'
// ("<col<>" names an element "col<", no column).
size_t EndOfTagName(const std::string& s, size_t from) {
  const size_t end = s.find_first_of(" \t\n\f\r/>", from);
  return end == std::string::npos ? s.size() : end;
}

bool IsTagSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

// The end of a tag that starts at `from` (just after its name): past the '>' the tokenizer ends it
// at. A quote opens a value only after a name and its '=' ("<t ='>'>" ends at the first '>': its
// attribute is named "='").
size_t EndOfTag(const std::string& s, size_t from) {
  enum class At { BeforeName, Name, AfterName, BeforeValue, Quoted, Unquoted };
  At at = At::BeforeName;
  char quote = 0;
  for (size_t i = from; i < s.size(); ++i) {
    const char c = s[i];
    switch (at) {
      case At::Quoted:
        if (c == quote) at = At::BeforeName;
        continue;
      case At::Unquoted:
        if (c == '>') return i + 1;
        if (IsTagSpace(c)) at = At::BeforeName;
        continue;
      case At::BeforeValue:
        if (c == '>') return i + 1;
        if (c == '"' || c == '\'') {
          quote = c;
          at = At::Quoted;
        } else if (!IsTagSpace(c)) {
          at = At::Unquoted;
        }
        continue;
      default:
        break;
    }
    if (c == '>') return i + 1;
    if (c == '/') {
      at = At::BeforeName;
    } else if (IsTagSpace(c)) {
      if (at == At::Name) at = At::AfterName;
    } else if (c == '=' && at != At::BeforeName) {
      at = At::BeforeValue;
    } else {
      at = At::Name;
    }
  }
  return s.size();
}

size_t FindNoCase(const std::string& s, const std::string& what, size_t from) {
  for (size_t i = from; i + what.size() <= s.size(); ++i) {
    if (strncasecmp(s.c_str() + i, what.c_str(), what.size()) == 0) return i;
  }
  return std::string::npos;
}

// Where the content of a raw-text element that starts at `from` ends: at its end tag, whose name
// is followed by a space, '/' or '>' ("</style" alone at the end is text).
size_t EndOfRawText(const std::string& s, const std::string& name, size_t from) {
  for (size_t at = FindNoCase(s, "</" + name, from); at != std::string::npos; at = FindNoCase(s, "</" + name, at + 1)) {
    const size_t after = at + 2 + name.size();
    if (after < s.size() && EndOfTagName(s, after) == after) return at;
  }
  return s.size();
}

// The end of a comment whose text starts at `from`: past "-->" or "--!>", or at once past the
// '>' of "<!-->" and "<!--->".
size_t EndOfComment(const std::string& s, size_t from) {
  if (s.compare(from, 1, ">") == 0) return from + 1;
  if (s.compare(from, 2, "->") == 0) return from + 2;
  for (size_t at = s.find("--", from); at != std::string::npos; at = s.find("--", at + 1)) {
    if (s.compare(at + 2, 1, ">") == 0) return at + 3;
    if (s.compare(at + 2, 2, "!>") == 0) return at + 4;
  }
  return s.size();
}

bool IsBogusCommentOpen(const std::string& s, size_t at) {
  if (at + 2 >= s.size()) return false;
  const char next = s[at + 1];
  if (next == '!' || next == '?') return true;
  return next == '/' && s[at + 2] != '>' && !std::isalpha(static_cast<unsigned char>(s[at + 2]));
}

std::string PrefixElementNames(const std::string& s) {
  std::string out;
  out.reserve(s.size() + s.size() / 8);
  size_t i = 0;
  while (i < s.size()) {
    if (s[i] != '<') {
      size_t next = s.find('<', i);
      if (next == std::string::npos) next = s.size();
      out.append(s, i, next - i);
      i = next;
      continue;
    }
    if (s.compare(i, 4, "<!--") == 0) {
      const size_t end = EndOfComment(s, i + 4);
      out.append(s, i, end - i);
      i = end;
      continue;
    }
    // "</>" is no tag and HTML ignores it; gumbo would count it into the next tag's text. An empty
    // comment stands in its place, which keeps what is on either side apart ("<</>t->" is text).
    if (s.compare(i, 3, "</>") == 0) {
      out += "<!---->";
      i += 3;
      continue;
    }
    // "</" before anything but a letter, "<!" and "<?" open a bogus comment that runs to the next
    // '>': copied whole, so nothing inside it is taken for a tag (or an ignored "</>").
    if (IsBogusCommentOpen(s, i)) {
      size_t end = s.find('>', i + 2);
      end = end == std::string::npos ? s.size() : end + 1;
      out.append(s, i, end - i);
      i = end;
      continue;
    }
    size_t nameStart = i + 1;
    bool closing = nameStart < s.size() && s[nameStart] == '/';
    if (closing) ++nameStart;
    if (nameStart >= s.size() || !std::isalpha(static_cast<unsigned char>(s[nameStart]))) {
      out += s[i++];
      continue;
    }
    const size_t nameEnd = EndOfTagName(s, nameStart);
    const std::string name = Lower(s.substr(nameStart, nameEnd - nameStart));
    out.append(s, i, nameStart - i);
    if (!KeepsItsName(name)) out += kPrefix;
    size_t tagEnd = EndOfTag(s, nameEnd);
    out.append(s, nameStart, tagEnd - nameStart);
    i = tagEnd;
    // A void element that had to be renamed is closed at once, as gumbo would not.
    if (!closing && !KeepsItsName(name) && IsVoidElement(name)) out += "</" + std::string(kPrefix) + name + ">";
    if (!closing && RawTextElements().count(name)) {
      const size_t end = EndOfRawText(s, name, i);
      out.append(s, i, end - i);
      i = end;
    }
  }
  return out;
}

std::string TagNameOf(const GumboElement& element) {
  if (element.tag != GUMBO_TAG_UNKNOWN) return gumbo_normalized_tagname(element.tag);
  // The name as the tokenizer read it: after "<" (or "</"), up to a space, "/" or ">". gumbo's own
  // helper also stops at a vertical tab, which the tokenizer takes into the name ("<hr\v>" is no
  // rule, but an element of its own).
  const GumboStringPiece piece = element.original_tag;
  std::string name;
  if (piece.data && piece.length >= 2) {
    const std::string tag(piece.data, piece.length);
    const size_t start = tag.compare(0, 2, "</") == 0 ? 2 : 1;
    name = Lower(tag.substr(start, EndOfTagName(tag, start) - start));
  }
  if (name.compare(0, kPrefixLength, kPrefix) == 0) name.erase(0, kPrefixLength);
  return name;
}

Node* Convert(const GumboNode* source);

void ConvertChildren(const GumboVector& children, Node* into) {
  for (unsigned i = 0; i < children.length; ++i) {
    Node* child = Convert(static_cast<const GumboNode*>(children.data[i]));
    if (!child) continue;
    into->AppendNode(child);
    child->Release();
  }
}

Node* Convert(const GumboNode* source) {
  switch (source->type) {
    case GUMBO_NODE_TEXT:
    case GUMBO_NODE_WHITESPACE:
    case GUMBO_NODE_CDATA:
      return Node::NewText(Utf8ToWide(source->v.text.text));
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE: {
      const GumboElement& element = source->v.element;
      Node* node = Node::NewElement(TagNameOf(element));
      for (unsigned i = 0; i < element.attributes.length; ++i) {
        const auto* attribute = static_cast<const GumboAttribute*>(element.attributes.data[i]);
        // gumbo names an attribute that is only a NUL with nothing: it is no attribute.
        if (!*attribute->name) continue;
        node->SetAttribute(attribute->name, Utf8ToWide(attribute->value));
      }
      ConvertChildren(element.children, node);
      return node;
    }
    default:
      return nullptr;
  }
}

// `prepared` holds the text gumbo's tree points into; it must outlive the output.
GumboOutput* Parse(const GumboOptions& options, const std::string& utf8, std::string& prepared) {
  const bool bom = utf8.compare(0, 3, "\xEF\xBB\xBF") == 0;
  prepared = PrefixElementNames(bom ? utf8.substr(3) : utf8);
  return gumbo_parse_with_options(&options, prepared.c_str(), prepared.size());
}

// Characters the parser takes from a reference but replaces when they stand in the text as they
// are: controls, noncharacters, and the carriage return it reads as a line break.
bool NeedsReference(char32_t c) {
  return (c >= 0x1 && c <= 0x8) || c == 0xB || (c >= 0xD && c <= 0x1F) || (c >= 0x7F && c <= 0x9F) ||
         (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
}

const char* MarkupEscape(wchar_t c, bool attribute) {
  switch (c) {
    case L'&': return "&amp;";
    case L'<': return attribute ? nullptr : "&lt;";
    case L'>': return attribute ? nullptr : "&gt;";
    case L'"': return attribute ? "&quot;" : nullptr;
    default: return nullptr;
  }
}

void AppendEscaped(std::string& out, const std::wstring& text, bool attribute) {
  size_t plain = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char* escape = MarkupEscape(text[i], attribute);
    const bool reference = !escape && NeedsReference(static_cast<char32_t>(text[i]));
    if (!escape && !reference) continue;
    out += WideToUtf8(text.substr(plain, i - plain));
    out += escape ? std::string(escape) : "&#" + std::to_string(static_cast<uint32_t>(text[i])) + ";";
    plain = i + 1;
  }
  out += WideToUtf8(text.substr(plain));
}

void AppendOuter(std::string& out, const Node* node, bool rawParent);

// Whether an attribute name reads back as itself and as one name: written raw, an empty one or one
// holding a space, '/', '>' or a later '=' would change the element's attributes.
bool IsWritableName(const std::string& name) {
  return !name.empty() && name.find_first_of(" \t\n\f\r/>") == std::string::npos &&
         name.find('=', 1) == std::string::npos;
}

void AppendInner(std::string& out, const Node* node) {
  const bool raw = node->tag() == "style" || node->tag() == "script";
  for (const Node* child : node->nodes()) AppendOuter(out, child, raw);
}

void AppendOuter(std::string& out, const Node* node, bool rawParent) {
  if (!node->IsElement()) {
    if (rawParent) {
      out += WideToUtf8(node->Text());
    } else {
      AppendEscaped(out, node->Text(), false);
    }
    return;
  }
  out += '<';
  out += node->tag();
  for (const Attribute& a : node->attributes()) {
    if (!IsWritableName(a.name)) continue;
    out += ' ';
    out += a.name;
    out += "=\"";
    AppendEscaped(out, a.value, true);
    out += '"';
  }
  out += '>';
  if (IsVoidElement(node->tag())) return;
  // The parser drops a line break that opens a text area, so one that belongs to the text is
  // written after such a break.
  if (node->tag() == "textarea" && !node->nodes().empty() && !node->nodes().front()->IsElement() &&
      node->nodes().front()->Text().compare(0, 1, L"\n") == 0) {
    out += '\n';
  }
  AppendInner(out, node);
  out += "</";
  out += node->tag();
  out += '>';
}

}  // namespace

bool IsVoidElement(const std::string& tag) { return VoidElements().count(tag) > 0; }

Node* ParsePage(const std::string& utf8) {
  GumboOptions options = kGumboDefaultOptions;
  std::string prepared;
  GumboOutput* output = Parse(options, utf8, prepared);
  Node* root = Convert(output->root);
  gumbo_destroy_output(&options, output);
  return root;
}

std::vector<Node*> ParseFragment(const std::string& utf8) {
  GumboOptions options = kGumboDefaultOptions;
  options.fragment_context = GUMBO_TAG_BODY;
  options.fragment_namespace = GUMBO_NAMESPACE_HTML;
  std::string prepared;
  GumboOutput* output = Parse(options, utf8, prepared);
  std::vector<Node*> nodes;
  const GumboVector& top = output->root->v.element.children;
  for (unsigned i = 0; i < top.length; ++i) {
    Node* node = Convert(static_cast<const GumboNode*>(top.data[i]));
    if (node) nodes.push_back(node);
  }
  gumbo_destroy_output(&options, output);
  return nodes;
}

std::string OuterHtml(const Node* node) {
  std::string out;
  AppendOuter(out, node, false);
  return out;
}

std::string InnerHtml(const Node* node) {
  std::string out;
  if (node->IsElement()) {
    AppendInner(out, node);
  } else {
    AppendOuter(out, node, false);
  }
  return out;
}

}  // namespace Html
}  // namespace Platform
