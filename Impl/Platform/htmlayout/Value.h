// The engine's typed value: what form controls hold and hand out (text, integer, number, yes/no),
// with the simple text form that settings store ("true", "42", "3.5", the text itself).
#pragma once

#include <string>

namespace json {

enum VALUE_TYPE { T_UNDEFINED = 0, T_NULL = 1, T_BOOL = 2, T_INT = 3, T_FLOAT = 4, T_STRING = 5 };

// How text becomes a value: CVT_SIMPLE reads integers, numbers and true/false, anything else
// stays text; CVT_STRING keeps every text as text.
enum VALUE_STRING_CVT_TYPE { CVT_SIMPLE = 0, CVT_STRING = 1 };

class value {
 public:
  value() = default;
  value(bool v) : type_(T_BOOL), int_(v ? 1 : 0) {}
  value(int v) : type_(T_INT), int_(v) {}
  value(double v) : type_(T_FLOAT), float_(v) {}
  value(const wchar_t* text) : type_(text ? T_STRING : T_NULL), text_(text ? text : L"") {}
  value(const std::wstring& text) : type_(T_STRING), text_(text) {}

  static value null();
  static value from_string(const std::wstring& text, VALUE_STRING_CVT_TYPE how = CVT_SIMPLE);

  VALUE_TYPE type() const { return type_; }
  bool is_undefined() const { return type_ == T_UNDEFINED; }
  bool is_null() const { return type_ == T_NULL; }
  bool is_bool() const { return type_ == T_BOOL; }
  bool is_int() const { return type_ == T_INT; }
  bool is_float() const { return type_ == T_FLOAT; }
  bool is_string() const { return type_ == T_STRING; }

  // The value in the asked type; `fallback` when it is of another type (a yes/no reads as 0 or 1
  // as an integer, an integer as a number).
  int get(int fallback) const;
  double get(double fallback) const;
  bool get(bool fallback) const;
  std::wstring get(const wchar_t* fallback) const;

  // The simple text form: "true"/"false", decimal integers, numbers in the shortest exact form,
  // texts as they are; undefined gives an empty text and null "null".
  std::wstring to_string() const;

  bool operator==(const value& other) const;
  bool operator!=(const value& other) const { return !(*this == other); }

 private:
  VALUE_TYPE type_ = T_UNDEFINED;
  int int_ = 0;
  double float_ = 0;
  std::wstring text_;
};

}  // namespace json
