#include "Common/UrlEscape.h"

#include "Platform/kernel/CodePages.h"

namespace {

bool IsAsciiAlnum(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

char HexDigitUpper(int value) { return "0123456789ABCDEF"[value & 15]; }

std::wstring UrlEncode(const std::wstring& text) {
  std::string out;
  for (unsigned char c : Platform::WideToUtf8(text)) {
    if (IsAsciiAlnum(c)) {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += {'%', HexDigitUpper(c >> 4), HexDigitUpper(c)};
    }
  }
  return Platform::Utf8ToWide(out);
}

std::wstring UrlDecode(const std::wstring& text) {
  const std::string in = Platform::WideToUtf8(text);
  std::string out;
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] == '%') {
      const int high = i + 1 < in.size() ? HexValue(in[i + 1]) : -1;
      const int low = i + 2 < in.size() ? HexValue(in[i + 2]) : -1;
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high << 4 | low);
        i += 2;
      }
      continue;
    }
    out += in[i] == '+' ? ' ' : in[i];
  }
  return Platform::Utf8ToWide(out);
}

std::wstring MaskUrlQuery(const std::wstring& url) {
  std::wstring masked = url.substr(0, url.find(L'#'));
  const size_t query = masked.find(L'?');
  std::wstring address = masked.substr(0, query);
  const size_t scheme = address.find(L"://");
  const size_t hostStart = scheme == std::wstring::npos ? 0 : scheme + 3;
  const size_t at = address.find(L'@', hostStart);
  const size_t colon = address.find(L':', hostStart);
  if (at != std::wstring::npos && address.find(L'/', hostStart) > at && colon < at)
    address.replace(colon + 1, at - colon - 1, L"***");
  if (query == std::wstring::npos) return address;
  std::wstring out = address + L"?";
  const std::wstring pairs = masked.substr(query + 1);
  for (size_t start = 0; start <= pairs.size();) {
    size_t end = pairs.find(L'&', start);
    if (end == std::wstring::npos) end = pairs.size();
    const std::wstring pair = pairs.substr(start, end - start);
    const size_t equals = pair.find(L'=');
    if (equals != std::wstring::npos) out += pair.substr(0, equals + 1) + L"***";
    else if (!pair.empty()) out += L"***";
    if (end < pairs.size()) out += L'&';
    start = end + 1;
  }
  return out;
}
