// A second program for the WM_COPYDATA tests, as the URL-protocol loader and the updater reach a
// running client: CoreCopyDataPeer <dwData> [string...] sends the strings, each NUL-terminated,
// to the window of class and title "__Tessel__"; CoreCopyDataPeer post <message> <wParam> posts
// a plain message instead. Exit code 0 when it was delivered.
#include <clocale>
#include <cstdlib>
#include <string>

#include "Platform/kernel/Kernel.h"
#include "Platform/user/User.h"

int main(int argc, char** argv) {
  setlocale(LC_ALL, "C.UTF-8");
  if (argc < 2) return 2;
  HWND core = FindWindowW(L"__Tessel__", L"__Tessel__");
  if (!core) return 3;
  if (std::string(argv[1]) == "post" && argc == 4) {
    const UINT message = static_cast<UINT>(std::strtoul(argv[2], nullptr, 10));
    return PostMessageW(core, message, static_cast<WPARAM>(std::strtoull(argv[3], nullptr, 16)), 0) ? 0 : 4;
  }
  std::string payload;
  for (int i = 2; i < argc; ++i) payload.append(argv[i]).push_back('\0');
  COPYDATASTRUCT copy{std::strtoul(argv[1], nullptr, 10), static_cast<DWORD>(payload.size()), payload.data()};
  SetLastError(0);
  SendMessageW(core, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy));
  return GetLastError() == 0 ? 0 : 4;
}
