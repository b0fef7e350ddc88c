// The program VaneInstaller: installs and removes the virtual printer as "Default.xml" beside it
// describes.
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

#include "Platform/kernel/CodePages.h"
#include "printer/installer/MainDlg.h"

namespace {

const char kUsage[] =
    "Usage: VaneInstaller [-install] [-uninstall]\n"
    "Installs (-install) and removes (-uninstall) the virtual printer that Default.xml beside the\n"
    "program describes: its files, port monitor, driver and printer. With both it installs, then\n"
    "removes. It ends with the result of its window (1 once the work is done).\n";

bool IsOption(const char* argument, const char* option) { return strcasecmp(argument, option) == 0; }

}  // namespace

int main(int argc, char** argv) {
  setlocale(LC_ALL, "C.UTF-8");
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  std::wstring commandLine;
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == '-' && !IsOption(argv[i], "-install") && !IsOption(argv[i], "-uninstall")) {
      std::fputs(kUsage, stderr);
      return 2;
    }
    commandLine += (i > 1 ? L" " : L"") + Platform::Utf8ToWide(argv[i]);
  }
  return RunVaneInstaller(commandLine);
}
