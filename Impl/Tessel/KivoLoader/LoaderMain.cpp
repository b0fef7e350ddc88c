// The entry of KivoLoader: its arguments are the command line (a link, "-r", "-u" or nothing).
//   KivoLoader kivo:<command>?<key>=<value>&...   hands the link to the client
//   KivoLoader -r | -u                            registers | removes the kivo: link handler
//   KivoLoader                                    starts the client
#include <clocale>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "Common/LogHelper.h"
#include "Common/Paths.h"
#include "Platform/kernel/Com.h"
#include "Platform/kernel/Processes.h"
#include "Platform/user/User.h"
#include "Tessel/KivoLoader/KivoLoader.h"

namespace {

const char kUsage[] =
    "usage: KivoLoader kivo:<command>?<key>=<value>&...   hand the link to the client, starting it\n"
    "       KivoLoader -r | -u                            register | remove the kivo: link handler\n"
    "       KivoLoader                                    start the client\n";

int RunCaught(const std::wstring& commandLine) {
  try {
    return KivoLoader::Run(commandLine);
  } catch (...) {
    MessageBoxW(nullptr, L"Exception", nullptr, MB_OK);
    return -1;
  }
}

}  // namespace

int wWinMain(HINSTANCE, HINSTANCE, LPWSTR commandLine, int) {
  CoInitialize(nullptr);
  // The loader reads no configuration: the log library and its file are always the defaults.
  const std::wstring logFile = GetDocumentsFolder(nullptr, L"Quarne") + GetModuleTitle() + L".log";
  CLogHelper::OpenLog(L"Tracewell.dll", logFile.c_str(), 2);
  const int result = RunCaught(commandLine ? commandLine : L"");
  CLogHelper::CloseLog();
  CoUninitialize();
  return result;
}

int main(int argc, char** argv) {
  setlocale(LC_ALL, "C.UTF-8");
  // Options of this program's own: the loader's own options have one dash and are its command line.
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc > 1 && std::strncmp(argv[1], "--", 2) == 0) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::wstring commandLine = Platform::CommandLineOf(argc, argv);
  return wWinMain(nullptr, nullptr, commandLine.data(), SW_SHOWNORMAL);
}
