#include "Common/CmdLine.h"

#include <cwchar>

#include "Platform/kernel/CodePages.h"

std::wstring LowerAscii(std::wstring text) {
  for (wchar_t& c : text)
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  return text;
}

int CCmdLine::Parse(const std::wstring& text) {
  if (text.empty()) return 0;
  // Markers are found case-blind; lower-casing only ASCII keeps every position of the text.
  const std::wstring lower = LowerAscii(text);
  if (lower.find(L"#^#") != std::wstring::npos) return ParseHashList(text);
  for (const wchar_t* marker : {L"wk:", L"kivo:", L"dadu:"}) {
    size_t at = lower.find(marker);
    if (at != std::wstring::npos) return ParseUrlCommand(text.substr(at + std::wcslen(marker)));
  }
  return lower.find(L'-') != std::wstring::npos ? 0 : -1;
}

int CCmdLine::ParseHashList(const std::wstring& text) {
  params_.clear();
  StorePairs(text, L"#^");
  auto cmd = params_.find(L"cmd");
  if (cmd != params_.end()) cmd->second = LowerAscii(cmd->second);
  return static_cast<int>(params_.size());
}

int CCmdLine::ParseUrlCommand(const std::wstring& text) {
  params_.clear();
  size_t start = text.find_first_not_of(L'?');
  if (start == std::wstring::npos) return 0;
  size_t end = text.find(L'?', start);
  params_[L"cmd"] = LowerAscii(text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
  if (end != std::wstring::npos) StorePairs(text.substr(end + 1), L"&");
  return static_cast<int>(params_.size());
}

void CCmdLine::StorePairs(const std::wstring& text, const wchar_t* separators) {
  size_t at = 0;
  while ((at = text.find_first_not_of(separators, at)) != std::wstring::npos) {
    size_t end = text.find_first_of(separators, at);
    std::wstring token = text.substr(at, end == std::wstring::npos ? std::wstring::npos : end - at);
    at = end;
    size_t equals = token.find(L'=');
    if (equals != std::wstring::npos) params_[LowerAscii(token.substr(0, equals))] = token.substr(equals + 1);
    if (end == std::wstring::npos) break;
  }
}

std::wstring CCmdLine::GetValue(const std::wstring& key) const {
  auto it = params_.find(key);
  return it == params_.end() ? std::wstring() : it->second;
}

std::string CCmdLine::Serialize() {
  std::string bytes;
  if (params_.empty()) return bytes;
  auto append = [&bytes](const std::wstring& text) {
    bytes += Platform::WideToUtf8(text);
    bytes += '\0';
  };
  append(GetValue(L"cmd"));  // looked up, not added: serialising leaves the entries as they are
  for (const auto& entry : params_) {
    if (entry.first == L"cmd") continue;
    append(entry.first);
    append(entry.second);
  }
  return bytes;
}

namespace {

// Where the value of the first secret key of a token starts; npos for none. Every "=" is tried,
// since what stands before a key on the line (an earlier "=", the link's command and its "?", a
// quote, a space) is not part of it: the last word before the "=" counts.
size_t SecretValueStart(const std::wstring& token) {
  for (size_t equals = token.find(L'='); equals != std::wstring::npos; equals = token.find(L'=', equals + 1)) {
    const size_t word = equals == 0 ? std::wstring::npos : token.find_last_of(L" \t\"?=", equals - 1);
    const size_t keyStart = word == std::wstring::npos ? 0 : word + 1;
    const std::wstring key = LowerAscii(token.substr(keyStart, equals - keyStart));
    if (key == L"password" || key == L"pwd" || key == L"token") return equals + 1;
  }
  return std::wstring::npos;
}

}  // namespace

std::wstring MaskCommandSecrets(const std::wstring& text) {
  // Split as Parse would: a hash list at "#" and "^", a link's pairs at "&".
  const wchar_t* separators = text.find(L"#^#") != std::wstring::npos ? L"#^" : L"&";
  std::wstring masked;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find_first_of(separators, at);
    if (end == std::wstring::npos) end = text.size();
    std::wstring token = text.substr(at, end - at);
    const size_t value = SecretValueStart(token);
    if (value < token.size()) token.replace(value, std::wstring::npos, L"***");
    masked += token;
    if (end < text.size()) masked += text[end];
    at = end + 1;
  }
  return masked;
}
