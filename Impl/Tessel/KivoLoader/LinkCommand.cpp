#include "Tessel/KivoLoader/LinkCommand.h"

#include <cwctype>

#include "Platform/kernel/CodePages.h"

namespace KivoLoader {

namespace {

bool IsName(const std::wstring& text) {
  if (text.empty() || text.size() > kMaxNameChars) return false;
  for (wchar_t c : text) {
    const bool plain = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_';
    if (!plain) return false;
  }
  return true;
}

bool IsValue(const std::wstring& text) {
  if (text.size() > kMaxValueChars) return false;
  for (wchar_t c : text) {
    if (std::iswcntrl(static_cast<wint_t>(c)) || std::iswspace(static_cast<wint_t>(c))) return false;
    if (c == L'"' || c == L'\'' || c == L'#' || c == L'^') return false;
  }
  return true;
}

// One "key=value" token into the map; a token without "=" is no pair and is passed over.
bool TakePair(const std::wstring& token, LinkCommand& link) {
  const size_t equals = token.find(L'=');
  if (equals == std::wstring::npos) return true;
  const std::wstring key = token.substr(0, equals);
  const std::wstring value = token.substr(equals + 1);
  if (!IsName(key) || key == L"cmd" || !IsValue(value)) return false;
  link.params[key] = value;
  return link.params.size() <= kMaxPairs;
}

}  // namespace

bool ParseLink(const std::wstring& text, LinkCommand& link) {
  link = LinkCommand();
  if (text.size() > kMaxLinkChars) return false;
  const size_t start = text.find_first_not_of(L'?');
  if (start == std::wstring::npos) return false;
  const size_t question = text.find(L'?', start);
  link.command = text.substr(start, question == std::wstring::npos ? std::wstring::npos : question - start);
  if (!IsName(link.command)) return false;
  if (question == std::wstring::npos) return true;
  for (size_t at = question + 1; at <= text.size();) {
    size_t end = text.find(L'&', at);
    if (end == std::wstring::npos) end = text.size();
    if (end > at && !TakePair(text.substr(at, end - at), link)) return false;
    at = end + 1;
  }
  return true;
}

std::string CopyDataBlock(const LinkCommand& link) {
  std::string block = Platform::WideToUtf8(link.command);
  block += '\0';
  for (const auto& pair : link.params) {
    block += Platform::WideToUtf8(pair.first);
    block += '\0';
    block += Platform::WideToUtf8(pair.second);
    block += '\0';
  }
  return block;
}

std::wstring ClientCommandLine(const LinkCommand& link) {
  std::wstring line = L"cmd=" + link.command;
  for (const auto& pair : link.params) line += L"#^#" + pair.first + L"=" + pair.second;
  return line;
}

std::wstring MaskedValues(const std::wstring& text) {
  std::wstring masked;
  for (size_t at = 0; at < text.size();) {
    const size_t equals = text.find(L'=', at);
    if (equals == std::wstring::npos) {
      masked += text.substr(at);
      break;
    }
    masked += text.substr(at, equals + 1 - at) + L"***";
    at = text.find(L'&', equals);
    if (at == std::wstring::npos) break;
  }
  return masked;
}

}  // namespace KivoLoader
