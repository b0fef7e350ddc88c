#include "Platform/vcl/SysUtils.h"

#include <cerrno>
#include <climits>
#include <cwchar>
#include <cwctype>

#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Messages.h"

namespace Vcl {

Exception::Exception(const std::wstring& message)
    : std::runtime_error(Platform::WideToUtf8(message)), message_(message) {}

int StrToInt(const std::wstring& text) {
  const EConvertError invalid(L"'" + text + L"' is not a valid integer value");
  size_t start = text.empty() || (text[0] != L'-' && text[0] != L'+') ? 0 : 1;
  if (start == text.size()) throw invalid;
  for (size_t i = start; i < text.size(); ++i) {
    if (!std::iswdigit(text[i])) throw invalid;
  }
  errno = 0;
  const long long value = std::wcstoll(text.c_str(), nullptr, 10);
  if (errno == ERANGE || value < INT_MIN || value > INT_MAX) throw invalid;
  return static_cast<int>(value);
}

std::wstring SysErrorMessage(unsigned code) {
  wchar_t text[512] = L"";
  DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                                512, nullptr);
  while (length > 0 && (text[length - 1] == L'\r' || text[length - 1] == L'\n')) --length;
  return std::wstring(text, length);
}

}  // namespace Vcl
