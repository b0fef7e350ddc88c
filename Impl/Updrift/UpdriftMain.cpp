// The entry of Updrift: its arguments are the command line the client wrote,
//   Updrift "#^#type=<1 install | 2 manifest>#^#server=<server-list address>#^#"
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

#include "Platform/kernel/Processes.h"
#include "Platform/user/UserTypes.h"
#include "Updrift/UpdriftApp.h"

namespace {

const char kUsage[] =
    "usage: Updrift #^#type=<1 install | 2 manifest>#^#server=<server-list address>#^#\n"
    "       (started by the client; type 1 installs the package of the list, type 2 stages and applies\n"
    "       the signed manifest's files)\n";

}  // namespace

int wWinMain(HINSTANCE, HINSTANCE, LPWSTR commandLine, int) { return Updrift::RunUpdrift(commandLine ? commandLine : L""); }

int main(int argc, char** argv) {
  setlocale(LC_ALL, "C.UTF-8");
  // Options are the program's own: the client's command line is a "#^#" list, never one.
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc > 1 && argv[1][0] == '-' && !std::strstr(argv[1], "#^#")) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::wstring commandLine = Platform::CommandLineOf(argc, argv);
  return wWinMain(nullptr, nullptr, commandLine.data(), SW_SHOWNORMAL);
}
