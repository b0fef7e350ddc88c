#include "Platform/htmlayout/Value.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace json {
namespace {

bool ReadInt(const std::wstring& text, int& out) {
  if (text.empty()) return false;
  size_t start = text[0] == L'-' || text[0] == L'+' ? 1 : 0;
  if (start == text.size()) return false;
  for (size_t i = start; i < text.size(); ++i) {
    if (text[i] < L'0' || text[i] > L'9') return false;
  }
  errno = 0;
  long long v = wcstoll(text.c_str(), nullptr, 10);
  if (errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

bool ReadFloat(const std::wstring& text, double& out) {
  if (text.empty() || text.find_first_not_of(L"0123456789+-.eE") != std::wstring::npos) return false;
  wchar_t* end = nullptr;
  out = wcstod(text.c_str(), &end);
  return end && *end == 0 && end != text.c_str();
}

}  // namespace

value value::null() {
  value v;
  v.type_ = T_NULL;
  return v;
}

value value::from_string(const std::wstring& text, VALUE_STRING_CVT_TYPE how) {
  if (how == CVT_STRING) return value(text);
  if (text == L"true") return value(true);
  if (text == L"false") return value(false);
  int i = 0;
  if (ReadInt(text, i)) return value(i);
  double d = 0;
  if (ReadFloat(text, d)) return value(d);
  return value(text);
}

int value::get(int fallback) const {
  if (type_ == T_INT || type_ == T_BOOL) return int_;
  return fallback;
}

double value::get(double fallback) const {
  if (type_ == T_FLOAT) return float_;
  if (type_ == T_INT) return int_;
  return fallback;
}

bool value::get(bool fallback) const {
  if (type_ == T_BOOL || type_ == T_INT) return int_ != 0;
  return fallback;
}

std::wstring value::get(const wchar_t* fallback) const {
  if (type_ == T_STRING) return text_;
  return fallback ? fallback : L"";
}

std::wstring value::to_string() const {
  switch (type_) {
    case T_UNDEFINED:
      return std::wstring();
    case T_NULL:
      return L"null";
    case T_BOOL:
      return int_ ? L"true" : L"false";
    case T_INT:
      return std::to_wstring(int_);
    case T_FLOAT: {
      // The shortest form that reads back as the same number.
      char buffer[32];
      for (int precision = 1; precision <= 17; ++precision) {
        snprintf(buffer, sizeof buffer, "%.*g", precision, float_);
        if (strtod(buffer, nullptr) == float_) break;
      }
      return std::wstring(buffer, buffer + strlen(buffer));
    }
    case T_STRING:
      return text_;
  }
  return std::wstring();
}

bool value::operator==(const value& other) const {
  if (type_ != other.type_) return false;
  switch (type_) {
    case T_BOOL:
    case T_INT:
      return int_ == other.int_;
    case T_FLOAT:
      return float_ == other.float_;
    case T_STRING:
      return text_ == other.text_;
    default:
      return true;
  }
}

}  // namespace json
