// The program Rasterwell: its command line is the dump of a print job (or "/NOTE").
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

#include "Platform/kernel/CodePages.h"
#include "printer/rasterwell/rasterwell.h"

namespace {

const char kUsage[] =
    "Usage: Rasterwell DUMPFILE\n"
    "       Rasterwell /NOTE\n"
    "Converts the pages of a print job's dump (a file whose name holds \".tmp\") into image files as\n"
    "the printer settings say, and tells the classroom client where the first one is. Without a\n"
    "dump file named, scandata.tmp of the system folder is converted; /NOTE shows the release notes.\n";

}  // namespace

int main(int argc, char** argv) {
  setlocale(LC_ALL, "C.UTF-8");
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  std::wstring commandLine;
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == '-') {
      std::fputs(kUsage, stderr);
      return 2;
    }
    if (i > 1) commandLine += L' ';
    commandLine += Platform::Utf8ToWide(argv[i]);
  }
  if (IsReleaseNotesRequest(commandLine)) {
    ShowReleaseNotes();
    return 0;
  }
  return TPrintJob(commandLine).Run();
}
