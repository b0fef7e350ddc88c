#include "Tessel/net/meet/ResultText.h"

namespace {

struct ResultText {
  int code;
  const wchar_t* text;
};

// 3009 and 3012 have no text.
constexpr ResultText kTexts[] = {
    {0, L"success"},
    {3001, L"join meet failed"},
    {3002, L"leave meet failed"},
    {3003, L"meet has not exist"},
    {3004, L"member not exist"},
    {3005, L"invalid id"},
    {3006, L"invalid id"},
    {3007, L"auth failed"},
    {3008, L"socket not exist"},
    {3010, L"member has exist in meet"},
    {3011, L"member count overflow"},
    {3013, L"no access"},
    {3014, L"Wait for join meet result time out"},
};

}  // namespace

void GetResultText(int code, std::wstring& text) {
  for (const ResultText& entry : kTexts) {
    if (entry.code != code) continue;
    text = entry.text;
    return;
  }
}
