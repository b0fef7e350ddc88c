#include "Tessel/KivoLoader/KivoLoader.h"

#include <cwchar>
#include <vector>

#include "Common/CmdLine.h"
#include "Common/LogHelper.h"
#include "Common/Paths.h"
#include "Platform/kernel/Folders.h"
#include "Platform/kernel/Handles.h"
#include "Platform/kernel/LastError.h"
#include "Platform/kernel/Messages.h"
#include "Platform/kernel/Modules.h"
#include "Platform/kernel/Processes.h"
#include "Platform/user/User.h"
#include "Tessel/KivoLoader/LoaderErrors.h"

namespace KivoLoader {

const wchar_t kClientWindow[] = L"__Tessel__";

namespace {

const wchar_t kLinkPrefix[] = L"kivo:";
// A client that does not take the command within this is left to itself; the loader ends.
const UINT kSendBoundMs = 30000;

void LogResult(int code) { CLogHelper::LogLevel2(L"Run()", L"%ls", ErrorText(code).c_str()); }

// "<operation> failed with error <n>: <text>" in a box, as the system reports a failed call.
void SystemErrorBox(const wchar_t* operation) {
  const DWORD error = GetLastError();
  wchar_t message[256] = {0};
  FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, message, 256, nullptr);
  wchar_t text[512];
  swprintf(text, 512, L"%ls failed with error %d: %ls", operation, static_cast<int>(error), message);
  MessageBoxW(nullptr, text, L"Error", MB_OK);
}

// Calls the registration function `name` of KivoCom.dll beside the loader.
int CallRegistration(const char* name, bool boxWhenMissing) {
  const std::wstring library = GetModuleDirectory() + L"KivoCom.dll";
  HMODULE module = LoadLibraryW(library.c_str());
  if (!module) {
    if (boxWhenMissing) SystemErrorBox(L"LoadLibrary()");
    return kLoadDllFailed;
  }
  typedef HRESULT (*Registration)();
  auto call = reinterpret_cast<Registration>(GetProcAddress(module, name));
  if (!call) {
    FreeLibrary(module);
    return kProcAddressNull;
  }
  const HRESULT result = call();
  FreeLibrary(module);
  return result != 0 ? kRegisterFailed : kOk;
}

// The client gets the command on its command line; a client that started has it, so it is
// started once: more starts would each hand the same command to the first again.
int StartClientWith(const LinkCommand& link) {
  const std::wstring commandLine = ClientCommandLine(link);
  int result = kShellLaunchFailed;
  for (int attempt = 0; attempt < kStartTries; ++attempt) {
    if (FindWindowW(kClientWindow, kClientWindow)) return kOk;  // came up meanwhile: it was told
    result = StartClient(commandLine);
    if (result != kShellLaunchFailed) break;
    LogResult(result);
  }
  if (result == kFileNotExist) LogResult(result);
  return result;
}

}  // namespace

int StartClient(const std::wstring& parameters) {
  const std::wstring program = GetModuleDirectory() + L"Tessel.exe";
  if (!FileExists(Platform::MapModuleName(program).c_str())) return kFileNotExist;
  std::vector<std::wstring> arguments;
  if (!parameters.empty()) arguments.push_back(parameters);
  HANDLE process = Platform::StartProcess(program, arguments);
  if (!process) return kShellLaunchFailed;
  CloseHandle(process);
  return kOk;
}

int ParseCmdParam(const std::wstring& text) {
  // The values stay out of the log: links carry passwords and tokens.
  CLogHelper::LogLevel2(L"ParseCmdParam()", L"%ls", MaskedValues(text).c_str());
  LinkCommand link;
  if (!ParseLink(text, link)) {
    LogResult(kInvalidParam);
    return kInvalidParam;
  }
  HWND client = FindWindowW(kClientWindow, kClientWindow);
  if (!client) return StartClientWith(link);
  std::string block = CopyDataBlock(link);
  COPYDATASTRUCT copy{kCopyLinkCommand, static_cast<DWORD>(block.size()), block.data()};
  DWORD_PTR answer = 0;
  if (IsWindow(client)) SendMessageTimeoutW(client, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy), SMTO_NORMAL,
                                            kSendBoundMs, &answer);
  return kOk;
}

int CommandLine(const std::wstring& text) {
  for (size_t dash = text.find(L'-'); dash != std::wstring::npos; dash = text.find(L'-', dash + 1)) {
    const size_t end = text.find(L' ', dash + 1);
    const std::wstring option = text.substr(dash + 1, end == std::wstring::npos ? std::wstring::npos : end - dash - 1);
    int result = kInvalidParam;
    if (option == L"r") {
      result = URLRigister();
    } else if (option == L"u") {
      result = URLUnRigister();
    } else {
      CLogHelper::LogLevel2(L"CommandLine()", L"Unsupport Arguments-%ls", MaskedValues(option).c_str());
    }
    LogResult(result);
    if (end == std::wstring::npos) break;
    dash = end;
  }
  return -1;
}

int URLRigister() {
  CLogHelper::LogLevel2(L"URLRigister()", L"<-------------URL Protocol Register--------->");
  return CallRegistration("DllRegisterServer", true);
}

int URLUnRigister() {
  CLogHelper::LogLevel2(L"URLUnRigister()", L"<-------------URL Protocol Register--------->");
  return CallRegistration("DllUnregisterServer", false);
}

int Run(const std::wstring& commandLine) {
  const std::wstring text = LowerAscii(commandLine);
  if (text.empty()) return StartClient(std::wstring());
  if (text.find(L':') != std::wstring::npos) {
    if (text.compare(0, wcslen(kLinkPrefix), kLinkPrefix) == 0) return ParseCmdParam(text.substr(wcslen(kLinkPrefix)));
    CLogHelper::LogLevel2(L"Run()", L"Invalid Param - %ls", MaskedValues(text).c_str());
    return kInvalidParam;
  }
  if (text.find(L'-') != std::wstring::npos) return CommandLine(text);
  CLogHelper::LogLevel2(L"Run()", L"Invalid Param - %ls", MaskedValues(text).c_str());
  return kInvalidParam;
}

}  // namespace KivoLoader
