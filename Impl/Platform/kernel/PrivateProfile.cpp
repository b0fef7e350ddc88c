#include "Platform/kernel/PrivateProfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cwchar>
#include <cwctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Folders.h"
#include "Platform/kernel/LastError.h"

namespace {

std::wstring Trim(const std::wstring& text) {
  const size_t first = text.find_first_not_of(L" \t\r");
  if (first == std::wstring::npos) return std::wstring();
  return text.substr(first, text.find_last_not_of(L" \t\r") - first + 1);
}

bool SameName(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::towlower(a[i]) != std::towlower(b[i])) return false;
  }
  return true;
}

std::string FilePath(LPCWSTR fileName) {
  const std::wstring name = fileName ? fileName : L"";
  if (name.find_first_of(L"/\\") != std::wstring::npos) return Platform::WideToUtf8(name);
  return Platform::WideToUtf8(Platform::WindowsFolder() + L"/" + name);
}

std::vector<std::wstring> ReadLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::wstring> lines;
  std::wstring line;
  std::wistringstream split(Platform::Utf8ToWide(text.str()));
  while (std::getline(split, line)) {
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The section's name when the line heads one.
bool SectionOf(const std::wstring& line, std::wstring* name) {
  const std::wstring trimmed = Trim(line);
  if (trimmed.size() < 2 || trimmed.front() != L'[') return false;
  const size_t close = trimmed.find(L']');
  if (close == std::wstring::npos) return false;
  *name = Trim(trimmed.substr(1, close - 1));
  return true;
}

// The key and the value of a "key=value" line.
bool EntryOf(const std::wstring& line, std::wstring* key, std::wstring* value) {
  const std::wstring trimmed = Trim(line);
  if (trimmed.empty() || trimmed[0] == L';') return false;
  const size_t equals = trimmed.find(L'=');
  if (equals == std::wstring::npos) return false;
  *key = Trim(trimmed.substr(0, equals));
  *value = Trim(trimmed.substr(equals + 1));
  return true;
}

// The lines [first, end) of the section, its heading at first - 1; first = 0 when it is missing.
void FindSection(const std::vector<std::wstring>& lines, const std::wstring& section, size_t* first, size_t* end) {
  *first = *end = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::wstring name;
    if (!SectionOf(lines[i], &name)) continue;
    if (*first) {
      *end = i;
      return;
    }
    if (SameName(name, section)) *first = i + 1;
  }
  if (*first) *end = lines.size();
}

bool Lookup(LPCWSTR section, LPCWSTR key, LPCWSTR fileName, std::wstring* value) {
  if (!section || !key) return false;
  const std::vector<std::wstring> lines = ReadLines(FilePath(fileName));
  size_t first = 0, end = 0;
  FindSection(lines, section, &first, &end);
  for (size_t i = first; first && i < end; ++i) {
    std::wstring name;
    if (!EntryOf(lines[i], &name, value) || !SameName(name, key)) continue;
    if (value->size() >= 2 && (value->front() == L'"' || value->front() == L'\'') && value->back() == value->front()) {
      *value = value->substr(1, value->size() - 2);
    }
    return true;
  }
  return false;
}

bool WriteLines(const std::string& path, const std::vector<std::wstring>& lines) {
  std::string text;
  for (const std::wstring& line : lines) text += Platform::WideToUtf8(line) + "\n";
  const std::string temporary = path + ".new";
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  bool written = fd >= 0 && write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  const int err = errno;
  if (fd >= 0 && close(fd) != 0) written = false;
  if (written && rename(temporary.c_str(), path.c_str()) == 0) return true;
  Platform::SetLastErrorFromErrno(written ? errno : err);
  unlink(temporary.c_str());
  return false;
}

bool HasLineBreak(LPCWSTR text) { return text && std::wcspbrk(text, L"\r\n"); }

}  // namespace

DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buffer, DWORD size,
                               LPCWSTR fileName) {
  if (!buffer || size == 0) return 0;
  std::wstring value;
  if (!Lookup(section, key, fileName, &value)) value = Trim(defaultValue ? defaultValue : L"");
  if (!section || !key) value.clear();
  const size_t copied = value.size() < size ? value.size() : size - 1;
  std::wmemcpy(buffer, value.c_str(), copied);
  buffer[copied] = 0;
  return static_cast<DWORD>(copied);
}

UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT defaultValue, LPCWSTR fileName) {
  std::wstring value;
  if (!Lookup(section, key, fileName, &value)) return static_cast<UINT>(defaultValue);
  const long long number = std::wcstoll(value.c_str(), nullptr, 10);
  if (number < 0) return 0;
  return number > 0xFFFFFFFFll ? 0xFFFFFFFFu : static_cast<UINT>(number);
}

BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR fileName) {
  // A line break would end the line early and let the rest be read as keys or sections of its own.
  if (!section || HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value) || (key && std::wcschr(key, L'='))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string path = FilePath(fileName);
  std::vector<std::wstring> lines = ReadLines(path);
  size_t first = 0, end = 0;
  FindSection(lines, section, &first, &end);
  if (!key) {
    if (first) lines.erase(lines.begin() + static_cast<long>(first - 1), lines.begin() + static_cast<long>(end));
    return WriteLines(path, lines) ? TRUE : FALSE;
  }
  if (!first) {
    if (!value) return TRUE;
    lines.push_back(L"[" + std::wstring(section) + L"]");
    first = end = lines.size();
  }
  for (size_t i = first; i < end; ++i) {
    std::wstring name, old;
    if (!EntryOf(lines[i], &name, &old) || !SameName(name, key)) continue;
    if (value) lines[i] = name + L"=" + value;
    else lines.erase(lines.begin() + static_cast<long>(i));
    return WriteLines(path, lines) ? TRUE : FALSE;
  }
  if (!value) return TRUE;
  // After the section's last entry, before the blank lines that part it from the next.
  size_t at = end;
  while (at > first && Trim(lines[at - 1]).empty()) --at;
  lines.insert(lines.begin() + static_cast<long>(at), std::wstring(key) + L"=" + value);
  return WriteLines(path, lines) ? TRUE : FALSE;
}
