#include "Updrift/UpdateAddress.h"

#include <cwchar>
#include <cwctype>

#include "Common/CmdLine.h"

namespace Updrift {

namespace {

bool StartsWith(const std::wstring& text, const wchar_t* prefix) {
  return LowerAscii(text.substr(0, std::wcslen(prefix))) == prefix;
}

// The host part of an address after its "://", up to its path, query or fragment.
std::wstring AuthorityOf(const std::wstring& address) {
  const size_t scheme = address.find(L"://");
  if (scheme == std::wstring::npos) return std::wstring();
  const size_t start = scheme + 3;
  const size_t end = address.find_first_of(L"/\\?#", start);
  return address.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
}

}  // namespace

std::wstring HttpsHostAndPort(const std::wstring& address) {
  if (!StartsWith(address, L"https://")) return std::wstring();
  std::wstring authority = LowerAscii(AuthorityOf(address));
  if (authority.empty() || authority.find(L'@') != std::wstring::npos) return std::wstring();
  for (wchar_t c : authority) {
    if (std::iswspace(static_cast<wint_t>(c)) || std::iswcntrl(static_cast<wint_t>(c))) return std::wstring();
  }
  const size_t colon = authority.rfind(L':');
  const bool bracketed = authority[0] == L'[';
  const bool hasPort = colon != std::wstring::npos && (!bracketed || authority.rfind(L']') < colon);
  if (!hasPort) return authority + L":443";
  if (colon == 0 || colon + 1 == authority.size()) return std::wstring();
  return authority;
}

bool OnConfiguredHost(const std::wstring& address, const std::wstring& configured) {
  const std::wstring wanted = HttpsHostAndPort(configured);
  return !wanted.empty() && HttpsHostAndPort(address) == wanted;
}

bool IsWebAddress(const std::wstring& address) {
  if (!StartsWith(address, L"http://") && !StartsWith(address, L"https://")) return false;
  const std::wstring authority = AuthorityOf(address);
  return !authority.empty() && authority.find(L'@') == std::wstring::npos;
}

std::wstring SignatureAddress(const std::wstring& address) {
  const size_t query = address.find_first_of(L"?#");
  if (query == std::wstring::npos) return address + L".sig";
  return address.substr(0, query) + L".sig" + address.substr(query);
}

std::wstring AddressFileName(const std::wstring& address) {
  const std::wstring path = address.substr(0, address.find_first_of(L"?#"));
  const size_t separator = path.find_last_of(L"/\\");
  return separator == std::wstring::npos ? path : path.substr(separator + 1);
}

}  // namespace Updrift
