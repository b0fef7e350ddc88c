// A second process for the hive tests: "set <key> <name> <text>" writes a REG_SZ value of the
// user hive, "fill <key> <prefix> <count>" writes <count> values one by one, and
// "expect <key> <name> <text>" exits 0 when the value holds the text, 1 when it differs, 2 when it
// is missing.
#include <clocale>
#include <string>

#include "Platform/kernel/CodePages.h"
#include "Platform/registry/Registry.h"

namespace {

bool SetText(const std::wstring& key, const std::wstring& name, const std::wstring& text) {
  HKEY open = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &open, nullptr)) return false;
  LONG status = RegSetValueExW(open, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                               static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(open);
  return status == ERROR_SUCCESS;
}

int Expect(const std::wstring& key, const std::wstring& name, const std::wstring& text) {
  HKEY open = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &open)) return 2;
  wchar_t buffer[1024] = {};
  DWORD size = sizeof buffer - sizeof(wchar_t);
  LONG status = RegQueryValueExW(open, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size);
  RegCloseKey(open);
  if (status) return 2;
  return text == buffer ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  setlocale(LC_ALL, "C.UTF-8");
  if (argc != 5) return 3;
  const std::string verb = argv[1];
  const std::wstring key = Platform::Utf8ToWide(argv[2]), name = Platform::Utf8ToWide(argv[3]);
  const std::wstring text = Platform::Utf8ToWide(argv[4]);
  if (verb == "set") return SetText(key, name, text) ? 0 : 4;
  if (verb == "expect") return Expect(key, name, text);
  if (verb != "fill") return 3;
  for (int i = 0; i < std::stoi(argv[4]); ++i) {
    if (!SetText(key, name + std::to_wstring(i), L"v")) return 4;
  }
  return 0;
}
