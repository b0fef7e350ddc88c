// The numbers the meeting pages carry in their element ids ("MIC_3", "camera_42",
// "CMD_FEEDBACK_0", "MENUITEM_APPLYER_7").
#pragma once

#include <cwchar>
#include <string>

namespace ElementIds {

// The decimal number after the prefix, when the id is the prefix and a number (a sign allowed)
// and nothing else within 32 bits; false otherwise.
inline bool NumberAfter(const std::wstring& id, const wchar_t* prefix, int& number) {
  const size_t length = std::wcslen(prefix);
  if (id.compare(0, length, prefix) != 0 || id.size() == length) return false;
  const wchar_t* digits = id.c_str() + length;
  wchar_t* end = nullptr;
  const long long value = std::wcstoll(digits, &end, 10);
  if (end == digits || *end != L'\0' || value < -0x7FFFFFFFLL || value > 0x7FFFFFFFLL) return false;
  number = static_cast<int>(value);
  return true;
}

// The number after the prefix when it is 1 or more, else 0.
inline int PositiveAfter(const std::wstring& id, const wchar_t* prefix) {
  int number = 0;
  return NumberAfter(id, prefix, number) && number > 0 ? number : 0;
}

}  // namespace ElementIds
