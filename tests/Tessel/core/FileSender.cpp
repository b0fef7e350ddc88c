// Hands a path to the client's file receiver as the printer and the converter do:
//   FileSender <dwData> <path> [<cbData>]
// Exits with 0 when the window was found and the message delivered.
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Platform/kernel/Kernel.h"
#include "Platform/user/User.h"

int main(int argc, char** argv) {
  setlocale(LC_ALL, "C.UTF-8");
  if (argc < 3) return 2;
  HWND receiver = FindWindowW(L"WQ-PD Classroom", nullptr);
  if (!receiver) return 3;
  std::string path = argv[2];
  COPYDATASTRUCT copy{};
  copy.dwData = static_cast<ULONG_PTR>(strtoul(argv[1], nullptr, 10));
  copy.cbData = argc > 3 ? static_cast<DWORD>(atoi(argv[3])) : static_cast<DWORD>(path.size() + 1);
  copy.lpData = &path[0];
  SetLastError(0);
  SendMessageW(receiver, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy));
  return GetLastError() == 0 ? 0 : 4;
}
