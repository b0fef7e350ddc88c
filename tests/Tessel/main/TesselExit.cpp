// Asks the running client to end, as its own windows and the updater do: TesselExit [code] posts
// message 1128 with the code (default 1001: end the client, logging off first when online) to
// the client's hidden window. Exit code 0 when it was posted, 3 when no client runs.
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "Platform/kernel/Kernel.h"
#include "Platform/user/User.h"

int main(int argc, char** argv) {
  setlocale(LC_ALL, "C.UTF-8");
  const WPARAM code = argc > 1 ? static_cast<WPARAM>(std::strtoul(argv[1], nullptr, 10)) : 1001;
  HWND client = FindWindowW(L"__Tessel__", L"__Tessel__");
  if (!client) {
    std::fprintf(stderr, "No running client found\n");
    return 3;
  }
  return PostMessageW(client, 1128, code, 0) ? 0 : 4;
}
