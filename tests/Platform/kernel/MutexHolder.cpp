// Opens a named mutex, tells the test whether the name already existed (a file with the last
// error), then holds it until it is killed.
#include <unistd.h>

#include <clocale>
#include <fstream>
#include <string>

#include "Platform/kernel/Kernel.h"

int main(int argc, char** argv) {
  setlocale(LC_ALL, "C.UTF-8");
  if (argc < 3) return 2;
  HANDLE mutex = CreateMutexW(nullptr, FALSE, Platform::Utf8ToWide(argv[1]).c_str());
  DWORD error = GetLastError();
  {
    std::string tmp = std::string(argv[2]) + ".part";
    std::ofstream(tmp) << error;
    rename(tmp.c_str(), argv[2]);
  }
  if (!mutex) return 1;
  for (;;) pause();
}
