// The entry of the program Tessel: the arguments become the command line that wWinMain gets.
#include <clocale>
#include <string>

#include "Platform/kernel/Processes.h"
#include "Platform/user/TerminationSignals.h"
#include "Platform/user/UserTypes.h"
#include "Tessel/main/Client.h"

int main(int argc, char** argv) {
  // Before any thread exists, so that every thread started later blocks them too.
  Platform::BlockTerminationSignals();
  setlocale(LC_ALL, "C.UTF-8");
  std::wstring commandLine = Platform::CommandLineOf(argc, argv);
  return wWinMain(nullptr, nullptr, commandLine.data(), SW_SHOWNORMAL);
}
