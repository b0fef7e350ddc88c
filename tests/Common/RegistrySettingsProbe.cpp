// A second process for the registry settings tests: reads the values the test wrote under
// "Software\Tessel Test". Exits 0 when "v129" reads back whole and "v130" is refused without
// touching the buffer, 1 otherwise.
#include <clocale>
#include <cwchar>
#include <string>

#include "Common/RegistrySettings.h"

int main() {
  setlocale(LC_ALL, "C.UTF-8");
  SetRegistryAppKey(L"Tessel Test");
  wchar_t buffer[130];
  if (!ReadRegistryString(L"v129", buffer) || std::wstring(buffer) != std::wstring(129, L'x')) return 1;
  wcscpy(buffer, L"untouched");
  if (ReadRegistryString(L"V130", buffer) || std::wstring(buffer) != L"untouched") return 1;
  return 0;
}
