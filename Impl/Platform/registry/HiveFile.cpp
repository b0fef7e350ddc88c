#include "Platform/registry/HiveFile.h"

#include <cstring>
#include <cwctype>
#include <sstream>

#include "Platform/kernel/CodePages.h"

namespace Platform {
namespace {

const char kHeader[] = "; Tessel registry hive 1";
const char kHex[] = "0123456789abcdef";

std::string Escape(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f || strchr("%=[];", c)) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool Unescape(const std::string& text, std::string* out) {
  out->clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      *out += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return false;
    int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
    if (hi < 0 || lo < 0) return false;
    *out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return true;
}

std::string EscapeWide(const std::wstring& text) { return Escape(WideToUtf8(text)); }

bool UnescapeWide(const std::string& text, std::wstring* out) {
  std::string bytes;
  if (!Unescape(text, &bytes)) return false;
  *out = Utf8ToWide(bytes);
  return true;
}

std::string DataText(const RegValue& value) {
  if (IsRegTextType(value.type)) {
    std::wstring chars(value.data.size() / sizeof(wchar_t), L'\0');
    if (!chars.empty()) memcpy(&chars[0], value.data.data(), chars.size() * sizeof(wchar_t));
    return EscapeWide(chars);
  }
  std::string out;
  for (BYTE b : value.data) {
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

bool ParseData(const std::string& text, RegValue* value) {
  if (IsRegTextType(value->type)) {
    std::wstring chars;
    if (!UnescapeWide(text, &chars)) return false;
    value->data.resize(chars.size() * sizeof(wchar_t));
    if (!chars.empty()) memcpy(value->data.data(), chars.data(), value->data.size());
    return true;
  }
  if (text.size() % 2) return false;
  for (size_t i = 0; i < text.size(); i += 2) {
    int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    value->data.push_back(static_cast<BYTE>(hi * 16 + lo));
  }
  return true;
}

bool ParseValue(const std::string& line, RegValue* value) {
  size_t eq = line.find('=');
  if (eq == std::string::npos) return false;
  size_t colon = line.find(':', eq);
  if (colon == std::string::npos || colon == eq + 1) return false;
  if (!UnescapeWide(line.substr(0, eq), &value->name)) return false;
  char* end = nullptr;
  std::string type = line.substr(eq + 1, colon - eq - 1);
  value->type = static_cast<DWORD>(strtoul(type.c_str(), &end, 10));
  if (*end) return false;
  return ParseData(line.substr(colon + 1), value);
}

}  // namespace

std::wstring FoldRegName(const std::wstring& name) {
  std::wstring out(name);
  for (wchar_t& c : out) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  return out;
}

bool IsRegTextType(DWORD type) { return type == 1 || type == 2 || type == 7; }

std::string WriteHiveText(const RegKeys& keys) {
  std::string out = std::string(kHeader) + "\n";
  for (const auto& entry : keys) {
    out += "[" + EscapeWide(entry.second.path) + "]\n";
    for (const auto& value : entry.second.values) {
      out += EscapeWide(value.second.name) + "=" + std::to_string(value.second.type) + ":" +
             DataText(value.second) + "\n";
    }
  }
  return out;
}

RegKeys ReadHiveText(const std::string& text) {
  RegKeys keys;
  keys[L""];
  RegKey* current = nullptr;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[' && line.back() == ']') {
      std::wstring path;
      current = nullptr;
      if (!UnescapeWide(line.substr(1, line.size() - 2), &path)) continue;
      current = &keys[FoldRegName(path)];
      current->path = path;
      continue;
    }
    RegValue value;
    if (current && ParseValue(line, &value)) current->values[FoldRegName(value.name)] = value;
  }
  return keys;
}

}  // namespace Platform
