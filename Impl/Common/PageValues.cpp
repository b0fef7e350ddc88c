#include "Common/PageValues.h"

#include <climits>
#include <cwchar>

namespace {

bool StartsNoCase(const std::wstring& text, const wchar_t* prefix) {
  const size_t n = std::wcslen(prefix);
  return text.size() > n && wcsncasecmp(text.c_str(), prefix, n) == 0;
}

}  // namespace

int TextToInt(const std::wstring& text) {
  const long long number = std::wcstoll(text.c_str(), nullptr, 10);
  if (number > INT_MAX) return INT_MAX;
  if (number < INT_MIN) return INT_MIN;
  return static_cast<int>(number);
}

bool IsHostName(const std::wstring& text) {
  if (text.empty() || text.size() > 253) return false;
  size_t label = 0;
  wchar_t previous = L'.';
  for (wchar_t c : text) {
    if (c == L'.') {
      if (label == 0 || previous == L'-') return false;
      label = 0;
    } else {
      const bool alnum = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9');
      if (!alnum && !(c == L'-' && label > 0)) return false;
      if (++label > 63) return false;
    }
    previous = c;
  }
  return label > 0 && previous != L'-';
}

bool IsWebAddress(const std::wstring& address) {
  return StartsNoCase(address, L"http://") || StartsNoCase(address, L"https://");
}

bool IsOpenableAddress(const std::wstring& address) {
  return IsWebAddress(address) || StartsNoCase(address, L"mailto:");
}
