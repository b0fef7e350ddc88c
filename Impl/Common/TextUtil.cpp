#include "Common/TextUtil.h"

#include <cwchar>
#include <cwctype>

bool SplitUrl(const wchar_t* url, std::wstring& host, std::wstring& path, WORD& port, std::wstring& scheme) {
  if (!url || !*url) return false;
  std::wstring original(url);
  for (wchar_t& c : original)
    if (c == L'\\') c = L'/';
  std::wstring lower = original;
  for (wchar_t& c : lower) c = static_cast<wchar_t>(towlower(c));
  host.clear();
  path.clear();
  port = 0;
  if (lower.find(L"://") == std::wstring::npos) {
    lower = L"http://" + lower;
    original = L"http://" + original;
  }
  const size_t mark = lower.find(L"://");
  scheme = lower.substr(0, mark);
  const std::wstring rest = lower.substr(mark + 3);
  const size_t slash = rest.find(L'/');
  if (rest.empty() || slash == std::wstring::npos) return false;
  path = original.substr(mark + 3 + slash);
  const std::wstring hostPart = rest.substr(0, slash);
  const size_t colon = hostPart.find(L':');
  if (colon == std::wstring::npos) {
    host = hostPart;
    port = scheme == L"ftp" ? 21 : 80;
  } else {
    host = hostPart.substr(0, colon);
    port = static_cast<WORD>(wcstoul(hostPart.c_str() + colon + 1, nullptr, 10));
  }
  return true;
}

int SplitString(const std::wstring& text, wchar_t delimiter, std::vector<std::wstring>& list) {
  size_t start = 0;
  while (true) {
    const size_t at = text.find(delimiter, start);
    if (at == std::wstring::npos) break;
    list.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  list.push_back(text.substr(start));
  return static_cast<int>(list.size());
}

int IsInPipeList(const wchar_t* list, const wchar_t* item) {
  if (!list || !item) return 0;
  std::vector<std::wstring> items;
  SplitString(list, L'|', items);
  for (const std::wstring& entry : items)
    if (!entry.empty() && entry == item) return 1;
  return 0;
}

std::wstring ColorToHtml(COLORREF color) {
  wchar_t text[16];
  swprintf(text, 16, L"#%06x", (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color));
  return text;
}

COLORREF ColorFromHtml(const wchar_t* text) {
  unsigned int value = 0;
  if (!text || swscanf(text, L"#%06x", &value) != 1) return 0;
  return RGB(value >> 16, value >> 8, value);
}

std::wstring LowerText(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  return text;
}

bool SameTextNoCase(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i]))) return false;
  }
  return true;
}

void ReplaceAll(std::wstring& text, const std::wstring& from, const std::wstring& to) {
  if (from.empty()) return;
  for (size_t at = text.find(from); at != std::wstring::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

std::wstring Replaced(std::wstring text, const std::wstring& from, const std::wstring& to) {
  ReplaceAll(text, from, to);
  return text;
}
