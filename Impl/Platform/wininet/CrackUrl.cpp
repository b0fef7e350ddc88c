#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <string>

#include "Platform/kernel/LastError.h"
#include "Platform/wininet/WinInet.h"

namespace {

struct Piece {
  size_t start = 0;
  size_t length = 0;
};

// Copies a piece into the caller's buffer, or points into the URL when the caller gave a
// length without a buffer; a component the caller did not ask for (length 0) is skipped.
bool Hand(const std::wstring& url, LPCWSTR original, const Piece& piece, LPWSTR& text, DWORD& length) {
  if (length == 0) return true;
  if (!text) {
    text = const_cast<LPWSTR>(original) + piece.start;
    length = static_cast<DWORD>(piece.length);
    return true;
  }
  if (length < piece.length + 1) {
    length = static_cast<DWORD>(piece.length + 1);
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return false;
  }
  url.copy(text, piece.length, piece.start);
  text[piece.length] = L'\0';
  length = static_cast<DWORD>(piece.length);
  return true;
}

bool ParsePort(const std::wstring& digits, INTERNET_PORT& port) {
  if (digits.empty() || digits.size() > 5) return false;
  unsigned value = 0;
  for (wchar_t c : digits) {
    if (!iswdigit(c)) return false;
    value = value * 10 + static_cast<unsigned>(c - L'0');
  }
  if (value == 0 || value > 65535) return false;
  port = static_cast<INTERNET_PORT>(value);
  return true;
}

}  // namespace

BOOL InternetCrackUrlW(LPCWSTR urlText, DWORD urlLength, DWORD, LPURL_COMPONENTSW c) {
  if (!urlText || !c) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::wstring url = urlLength ? std::wstring(urlText, urlLength) : std::wstring(urlText);
  const size_t schemeEnd = url.find(L"://");
  if (schemeEnd == std::wstring::npos || schemeEnd == 0) {
    SetLastError(ERROR_INTERNET_UNRECOGNIZED_SCHEME);
    return FALSE;
  }
  Piece scheme{0, schemeEnd};
  std::wstring schemeName = url.substr(0, schemeEnd);
  for (wchar_t& ch : schemeName) ch = static_cast<wchar_t>(towlower(ch));
  c->nScheme = schemeName == L"http" ? INTERNET_SCHEME_HTTP
               : schemeName == L"https" ? INTERNET_SCHEME_HTTPS : INTERNET_SCHEME_UNKNOWN;

  const size_t authorityStart = schemeEnd + 3;
  size_t authorityEnd = url.find_first_of(L"/?#", authorityStart);
  if (authorityEnd == std::wstring::npos) authorityEnd = url.size();
  const size_t extraStart = std::min(url.find_first_of(L"?#", authorityEnd), url.size());

  Piece user, password;
  size_t hostStart = authorityStart;
  const size_t at = url.rfind(L'@', authorityEnd - 1);
  if (at != std::wstring::npos && at >= authorityStart) {
    const size_t colon = url.find(L':', authorityStart);
    const size_t userEnd = colon != std::wstring::npos && colon < at ? colon : at;
    user = Piece{authorityStart, userEnd - authorityStart};
    if (userEnd < at) password = Piece{userEnd + 1, at - userEnd - 1};
    hostStart = at + 1;
  }
  size_t hostEnd = authorityEnd;
  Piece host;
  if (hostStart < authorityEnd && url[hostStart] == L'[') {
    const size_t close = url.find(L']', hostStart);
    if (close == std::wstring::npos || close > authorityEnd) {
      SetLastError(ERROR_INTERNET_INVALID_URL);
      return FALSE;
    }
    host = Piece{hostStart + 1, close - hostStart - 1};
    hostEnd = close + 1;
  } else {
    const size_t colon = url.find(L':', hostStart);
    if (colon != std::wstring::npos && colon < authorityEnd) hostEnd = colon;
    host = Piece{hostStart, hostEnd - hostStart};
  }
  c->nPort = c->nScheme == INTERNET_SCHEME_HTTPS ? INTERNET_DEFAULT_HTTPS_PORT
             : c->nScheme == INTERNET_SCHEME_HTTP ? INTERNET_DEFAULT_HTTP_PORT : 0;
  if (hostEnd < authorityEnd) {
    if (url[hostEnd] != L':' || !ParsePort(url.substr(hostEnd + 1, authorityEnd - hostEnd - 1), c->nPort)) {
      SetLastError(ERROR_INTERNET_INVALID_URL);
      return FALSE;
    }
  }
  if (host.length == 0) {
    SetLastError(ERROR_INTERNET_INVALID_URL);
    return FALSE;
  }
  // Without a place for the extra information, the path keeps the query.
  const bool extraWanted = c->dwExtraInfoLength > 0;
  Piece path{authorityEnd, (extraWanted ? extraStart : url.size()) - authorityEnd};
  Piece extra{extraStart, url.size() - extraStart};
  return Hand(url, urlText, scheme, c->lpszScheme, c->dwSchemeLength) &&
         Hand(url, urlText, host, c->lpszHostName, c->dwHostNameLength) &&
         Hand(url, urlText, user, c->lpszUserName, c->dwUserNameLength) &&
         Hand(url, urlText, password, c->lpszPassword, c->dwPasswordLength) &&
         Hand(url, urlText, path, c->lpszUrlPath, c->dwUrlPathLength) &&
         Hand(url, urlText, extra, c->lpszExtraInfo, c->dwExtraInfoLength);
}
