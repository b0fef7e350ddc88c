// The entry of the program Tessel: the arguments become the command line that wWinMain gets.
#include <clocale>
#include <string>

#include "Platform/kernel/CodePages.h"
#include "Platform/user/TerminationSignals.h"
#include "Platform/user/UserTypes.h"
#include "Tessel/main/Client.h"

namespace {

// As a Windows command line after the program's name: arguments apart by spaces, one with a
// space, a tab or a quote in it (or an empty one) in quotes.
std::wstring JoinArguments(int argc, char** argv) {
  std::wstring line;
  for (int i = 1; i < argc; ++i) {
    const std::wstring argument = Platform::Utf8ToWide(argv[i]);
    if (!line.empty()) line += L' ';
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) {
      line += argument;
      continue;
    }
    line += L'"';
    size_t backslashes = 0;
    for (wchar_t c : argument) {
      if (c == L'\\') {
        ++backslashes;
        line += c;
        continue;
      }
      // Backslashes before a quote are doubled, and the quote escaped.
      if (c == L'"') line.append(backslashes + 1, L'\\');
      backslashes = 0;
      line += c;
    }
    line.append(backslashes, L'\\');  // the closing quote must not be escaped
    line += L'"';
  }
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  // Before any thread exists, so that every thread started later blocks them too.
  Platform::BlockTerminationSignals();
  setlocale(LC_ALL, "C.UTF-8");
  std::wstring commandLine = JoinArguments(argc, argv);
  return wWinMain(nullptr, nullptr, commandLine.data(), SW_SHOWNORMAL);
}
