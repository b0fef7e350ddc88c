// The entry of the program Tessel: the arguments become the command line that wWinMain gets.
#include <clocale>
#include <string>

#include "Platform/kernel/Processes.h"
#include "Platform/user/TerminationSignals.h"
#include "Platform/user/UserTypes.h"
#include "Tessel/main/Client.h"

namespace {

const char kUsage[] =
    "usage: Tessel [cmd=<command>#^#<key>=<value>#^#...]\n"
    "       Tessel kivo:<command>?<key>=<value>&...\n"
    "The instant-messaging and classroom client. Its command line is a \"#^#\" list of keys and\n"
    "values or a kivo: link, which it hands to the client already running when there is one.\n"
    "Without a display it runs headless until SIGTERM, SIGINT or SIGHUP.\n";

}  // namespace

int main(int argc, char** argv) {
  // Options are the program's own: neither form of the client's command line begins with "--".
  const int answered = Platform::AnswerProgramOptions(argc, argv, kUsage);
  if (answered >= 0) return answered;
  // Before any thread exists, so that every thread started later blocks them too.
  Platform::BlockTerminationSignals();
  setlocale(LC_ALL, "C.UTF-8");
  std::wstring commandLine = Platform::CommandLineOf(argc, argv);
  return wWinMain(nullptr, nullptr, commandLine.data(), SW_SHOWNORMAL);
}
