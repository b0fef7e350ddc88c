// The text form of a hive file (UTF-8): a header line, then each key as "[path]" followed by its
// values as "name=type:data". Text values keep their characters (terminators as %00), other types
// are hexadecimal bytes; '%', '=', '[', ']', ';' (a line starting with it is a comment) and
// control bytes are written as %XX.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Platform/kernel/WinTypes.h"

namespace Platform {

struct RegValue {
  std::wstring name;
  DWORD type = 0;
  std::vector<BYTE> data;
};

struct RegKey {
  std::wstring path;                           // as first created
  std::map<std::wstring, RegValue> values;     // by folded name
};

// Keys by folded path; "" is the hive's root.
typedef std::map<std::wstring, RegKey> RegKeys;

// Paths and names as the hive compares them.
std::wstring FoldRegName(const std::wstring& name);
bool IsRegTextType(DWORD type);

std::string WriteHiveText(const RegKeys& keys);
// Lines that do not parse are skipped, so a damaged file loses only what it damaged.
RegKeys ReadHiveText(const std::string& text);

}  // namespace Platform
