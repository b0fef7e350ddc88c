// The after-print action of vaneUtility: the client application that the registry store's
// AFTER_PRINT settings name is told of, or started with, the job's first image.
#include <vector>

#include "Common/Paths.h"
#include "Common/TextUtil.h"
#include "Platform/kernel/Clock.h"
#include "Platform/kernel/Handles.h"
#include "Platform/kernel/LastError.h"
#include "Platform/kernel/Processes.h"
#include "Platform/user/Dialogs.h"
#include "Platform/user/MessageQueue.h"
#include "Platform/user/Window.h"
#include "printer/rasterwell/vaneUtility.h"

namespace {

const int kLaunched = 33;  // the simple launcher's results from 32 up mean started
const UINT kClientMessageBase = 1024;
const DWORD kWaitPollMs = 250;

std::wstring AfterPrintKey() { return std::wstring(kPrinterBaseKey) + kAfterPrint; }

HWND FindClientWindow(const std::wstring& title) {
  if (HWND byClass = FindWindowW(title.c_str(), nullptr)) return byClass;
  return FindWindowW(nullptr, title.c_str());
}

// Starts the program of the command line from its argument vector; kLaunched, or the launcher's
// failure number (2 no such file, 3 no such folder, 8 no memory).
int LaunchClientApp(const std::wstring& commandLine, const std::wstring& path) {
  std::vector<std::wstring> arguments = Platform::SplitCommandLine(commandLine);
  if (arguments.empty()) return ERROR_FILE_NOT_FOUND;
  // Every "%1" of every argument becomes the path, which is not searched again.
  for (std::wstring& argument : arguments) ReplaceAll(argument, L"%1", path);
  const std::wstring program = arguments.front();
  arguments.erase(arguments.begin());
  HANDLE process = Platform::StartProcess(program, arguments);
  if (process) {
    CloseHandle(process);
    return kLaunched;
  }
  const DWORD error = GetLastError();
  if (error == ERROR_NOT_ENOUGH_MEMORY || error == ERROR_OUTOFMEMORY) return ERROR_NOT_ENOUGH_MEMORY;
  const std::wstring folder = GetParentFolder(program.c_str());
  if (error == ERROR_FILE_NOT_FOUND && !folder.empty() && !FileExists(folder.c_str())) return ERROR_PATH_NOT_FOUND;
  return static_cast<int>(error);
}

void WaitClientAppExit(const std::wstring& title) {
  while (FindClientWindow(title)) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    Sleep(kWaitPollMs);
  }
}

void ShowLaunchFailure(int result, HWND owner) {
  const wchar_t* text = result == 0 ? L"System was out of memory."
                        : result == 3 ? L"Path was not found"
                        : result == 8 ? L"Insufficient memory to start the application"
                                      : nullptr;
  if (text) MessageBoxW(owner, text, L"VANE-Printer", MB_OK | MB_SYSTEMMODAL | MB_ICONERROR);
}

}  // namespace

void RunAfterPrintAction(const std::wstring& firstImagePath, HWND owner) {
  const std::wstring key = AfterPrintKey();
  const std::wstring title = ReadPrinterSetting(key, L"CLIENTAPP_TITLE");
  if (title.empty()) return;
  const UINT message = kClientMessageBase + static_cast<UINT>(ReadPrinterSettingInt(key, L"CLIENTAPP_MESSAGEID", 0));
  if (HWND client = FindClientWindow(title)) {
    PostMessageW(client, message, 0, 0);
    return;
  }
  // A program to start comes from the machine's settings only: the user's own store is no place
  // to name what runs with every printed page.
  const std::wstring program = ReadMachinePrinterSetting(key, L"CLIENTAPP_EXE");
  if (program.empty()) return;
  const int result = LaunchClientApp(program, firstImagePath);
  if (result < 32) {
    ShowLaunchFailure(result, owner);
    return;
  }
  if (HWND client = FindClientWindow(title)) PostMessageW(client, message, 0, 0);
  if (ReadPrinterSettingInt(key, L"WAIT_CLIENTAPP_EXIT", 0) > 0) WaitClientAppExit(title);
}
