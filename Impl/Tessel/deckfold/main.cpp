// The slide-deck converter: "deckfold <source> <target>", or its dialog with fewer arguments.
#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "Platform/kernel/CodePages.h"
#include "Tessel/deckfold/deckfold.h"

namespace {

const char kUsage[] =
    "Usage: deckfold <source.pptx> <target.ppt>\n"
    "Converts the slide deck to the older presentation format through the presentation\n"
    "application, writes it as the target and hands the target's path to the classroom client.\n"
    "Without both paths it shows its dialog. It always ends with 0.\n"
    "  --help  shows this text\n";

}  // namespace

int main(int argc, char** argv) {
  setlocale(LC_ALL, "C.UTF-8");
  std::vector<std::wstring> arguments{Platform::Utf8ToWide(argv[0])};
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    // Paths never begin with "--"; "--" itself ends the options, for one that would.
    if (options && argument == "--") {
      options = false;
      continue;
    }
    if (options && argument == "--help") return fputs(kUsage, stdout), 0;
    if (options && argument.compare(0, 2, "--") == 0) return fputs(kUsage, stderr), 2;
    arguments.push_back(Platform::Utf8ToWide(argument));
  }
  CdeckfoldApp app;
  return app.InitInstance(arguments);
}
