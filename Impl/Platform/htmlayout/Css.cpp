#include "Platform/htmlayout/Css.h"

#include <cctype>
#include <cstdlib>
#include <cwctype>

#include "Platform/htmlayout/Node.h"
#include "Platform/kernel/CodePages.h"

namespace Platform {
namespace Html {
namespace {

std::string Trim(const std::string& text) {
  size_t start = text.find_first_not_of(" \t\r\n\f");
  if (start == std::string::npos) return std::string();
  size_t end = text.find_last_not_of(" \t\r\n\f");
  return text.substr(start, end - start + 1);
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A "/*" inside a quoted string (an address, a font name) starts no comment; a line break ends
// a string left open.
std::string StripComments(const std::string& text) {
  std::string out;
  char quote = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quote) {
      if (c == quote || c == '\n') quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      const size_t close = text.find("*/", i + 2);
      i = close == std::string::npos ? text.size() : close + 1;
      continue;
    }
    out += c;
  }
  return out;
}

// The position of the brace that closes the block opened just before `i`.
size_t MatchingBrace(const std::string& s, size_t i) {
  int level = 1;
  char quote = 0;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '{') {
      ++level;
    } else if (c == '}' && --level == 0) {
      return i;
    }
  }
  return s.size();
}

}  // namespace

bool MediaApplies(const std::string& list, const std::wstring& media) {
  const std::string wanted = Lower(WideToUtf8(media));
  size_t pos = 0;
  while (pos <= list.size()) {
    size_t comma = list.find(',', pos);
    if (comma == std::string::npos) comma = list.size();
    std::string item = Lower(Trim(list.substr(pos, comma - pos)));
    if (item == "all" || item == wanted) return true;
    pos = comma + 1;
  }
  return false;
}

namespace {

std::wstring ImportAddress(const std::string& rule) {
  std::wstring text = Utf8ToWide(Trim(rule));
  std::wstring url = UrlOf(text);
  if (url != text) return url;
  if (!text.empty() && (text[0] == L'"' || text[0] == L'\'')) {
    size_t close = text.find(text[0], 1);
    return text.substr(1, close == std::wstring::npos ? std::wstring::npos : close - 1);
  }
  return text;
}

// A selector as the renderer reads it: the engine's element-state classes become tests of the
// attributes the renderer gives each element for its states ("hl-checked"), :root the one it
// gives the document's root, so the page's rules follow states as they change.
std::string DrawingSelector(const std::string& head) {
  std::string out;
  char quote = 0;
  for (size_t i = 0; i < head.size(); ++i) {
    const char c = head[i];
    if (quote) {
      if (c == quote) quote = 0;
      out += c;
      continue;
    }
    if (c == '"' || c == '\'') quote = c;
    const bool pseudoClass = c == ':' && (i + 1 < head.size() && head[i + 1] != ':') && (i == 0 || head[i - 1] != ':');
    if (!pseudoClass) {
      out += c;
      continue;
    }
    size_t end = i + 1;
    while (end < head.size() && (std::isalnum(static_cast<unsigned char>(head[end])) || head[end] == '-' || head[end] == '_')) ++end;
    const std::string name = Lower(head.substr(i + 1, end - i - 1));
    if (name == "root") {
      out += "[hl-root]";
    } else if (name == "enabled") {
      out += ":not([hl-disabled])";
    } else if (StateClassBit(name)) {
      out += "[hl-" + name + "]";
    } else {
      out += head.substr(i, end - i);
    }
    i = end - 1;
  }
  return out;
}

const Declaration* Winner(const Node* node, const std::string& property, const std::vector<StyleSheet>& sheets) {
  const Declaration* best = nullptr;
  int bestSpecificity = -1;
  bool bestImportant = false;
  const Node* root = node->Top();
  for (const StyleSheet& sheet : sheets) {
    for (const StyleRule& rule : sheet.rules()) {
      const Declaration* found = nullptr;
      for (const Declaration& d : rule.declarations) {
        if (d.property == property) found = &d;
      }
      if (!found) continue;
      int specificity = rule.selectors.MatchSpecificity(node, root);
      if (specificity < 0) continue;
      if (bestImportant && !found->important) continue;
      if (found->important == bestImportant && specificity < bestSpecificity) continue;
      best = found;
      bestSpecificity = specificity;
      bestImportant = found->important;
    }
  }
  return best;
}

}  // namespace

std::vector<Declaration> ParseDeclarations(const std::string& text) {
  std::vector<Declaration> out;
  const std::string clean = StripComments(text);
  size_t pos = 0;
  while (pos < clean.size()) {
    // A ';' inside quotes or parentheses (data: addresses) does not end the declaration.
    size_t end = pos;
    char quote = 0;
    int parens = 0;
    for (; end < clean.size(); ++end) {
      char c = clean[end];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '(') {
        ++parens;
      } else if (c == ')') {
        --parens;
      } else if (c == ';' && parens <= 0) {
        break;
      }
    }
    std::string item = clean.substr(pos, end - pos);
    pos = end + 1;
    size_t colon = item.find(':');
    if (colon == std::string::npos) continue;
    Declaration d;
    d.property = Lower(Trim(item.substr(0, colon)));
    std::string value = Trim(item.substr(colon + 1));
    size_t bang = value.rfind('!');
    if (bang != std::string::npos && Lower(Trim(value.substr(bang + 1))) == "important") {
      d.important = true;
      value = Trim(value.substr(0, bang));
    }
    d.value = Utf8ToWide(value);
    if (!d.property.empty()) out.push_back(d);
  }
  return out;
}

void StyleSheet::Parse(const std::string& text, const std::wstring& media,
                       const std::function<std::string(const std::wstring&)>& import) {
  const std::string clean = StripComments(text);
  size_t i = 0;
  ParseBlock(clean, i, clean.size(), media, import, 0);
}

void StyleSheet::ParseBlock(const std::string& s, size_t& i, size_t end, const std::wstring& media,
                            const std::function<std::string(const std::wstring&)>& import, int depth) {
  while (i < end) {
    size_t brace = s.find_first_of("{;", i);
    if (brace == std::string::npos || brace >= end) return;
    std::string head = Trim(s.substr(i, brace - i));
    if (s[brace] == ';') {
      // Only at-rules end with ';' (@import, @charset ...).
      if (head.compare(0, 7, "@import") == 0 && import && depth < 8) {
        std::string imported = StripComments(import(ImportAddress(head.substr(7))));
        size_t j = 0;
        ParseBlock(imported, j, imported.size(), media, import, depth + 1);
      }
      i = brace + 1;
      continue;
    }
    size_t close = MatchingBrace(s, brace + 1);
    if (head.compare(0, 6, "@media") == 0) {
      if (MediaApplies(head.substr(6), media)) {
        size_t j = brace + 1;
        ParseBlock(s, j, close, media, import, depth);
      }
    } else if (!head.empty() && head[0] != '@') {
      drawingText_ += DrawingSelector(head) + " {" + s.substr(brace + 1, close - brace - 1) + "}\n";
      StyleRule rule;
      if (SelectorList::Parse(head, rule.selectors)) {
        rule.declarations = ParseDeclarations(s.substr(brace + 1, close - brace - 1));
        rules_.push_back(std::move(rule));
      }
    }
    i = close + 1;
  }
}

std::wstring CascadedValue(const Node* node, const std::string& property, const std::vector<StyleSheet>& sheets) {
  for (const Attribute& a : node->runtimeStyle) {
    if (a.name == property) return a.value;
  }
  std::wstring inlineValue;
  bool inlineImportant = false;
  bool hasInline = false;
  if (const std::wstring* style = node->FindAttribute("style")) {
    for (const Declaration& d : ParseDeclarations(WideToUtf8(*style))) {
      if (d.property != property) continue;
      inlineValue = d.value;
      inlineImportant = d.important;
      hasInline = true;
    }
  }
  const Declaration* rule = Winner(node, property, sheets);
  if (hasInline && (inlineImportant || !rule || !rule->important)) return inlineValue;
  return rule ? rule->value : std::wstring();
}

std::wstring UrlOf(const std::wstring& value) {
  size_t open = value.find(L"url(");
  if (open == std::wstring::npos) return value;
  size_t close = value.rfind(L')');
  if (close == std::wstring::npos || close < open + 4) return value;
  std::wstring url = value.substr(open + 4, close - open - 4);
  while (!url.empty() && iswspace(url.front())) url.erase(url.begin());
  while (!url.empty() && iswspace(url.back())) url.pop_back();
  if (url.size() >= 2 && (url.front() == L'"' || url.front() == L'\'') && url.back() == url.front()) {
    url = url.substr(1, url.size() - 2);
  }
  return url;
}


}  // namespace Html
}  // namespace Platform
