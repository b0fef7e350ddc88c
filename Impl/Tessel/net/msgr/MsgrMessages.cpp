#include "Tessel/net/msgr/MsgrMessages.h"

#include <cwctype>

namespace MSGR {
namespace {

constexpr size_t kLongestName = 64;

bool IsPlain(wchar_t c) { return (c < 0x80 && std::iswalnum(static_cast<wint_t>(c))) || c == L'.' || c == L'-' || c == L'_'; }

}  // namespace

std::wstring ScreenCapFileName(int sender, uint32_t tick, const std::wstring& imageName) {
  const size_t slash = imageName.find_last_of(L"/\\");
  std::wstring name = imageName.substr(slash == std::wstring::npos ? 0 : slash + 1);
  for (wchar_t& c : name) {
    if (!IsPlain(c)) c = L'_';
  }
  if (name.size() > kLongestName) name.erase(0, name.size() - kLongestName);  // keeps the extension
  // After the cut, which may leave a dot first: no ".." and no hidden files.
  name.erase(0, name.find_first_not_of(L'.'));
  if (name.empty()) name = L"image";
  return std::to_wstring(sender) + L"_" + std::to_wstring(tick) + L"_" + name;
}

}  // namespace MSGR
