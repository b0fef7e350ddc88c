#include <exception>
#include <memory>
#include <string>

#include "Common/CmdLine.h"
#include "Common/ConfigMgr.h"
#include "Common/LanguageTable.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Com.h"
#include "Platform/kernel/Handles.h"
#include "Platform/kernel/LastError.h"
#include "Platform/kernel/Sync.h"
#include "Platform/richedit/RichEditLibrary.h"
#include "Platform/user/TerminationSignals.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/Tools.h"
#include "Tessel/main/Client.h"
#include "Tessel/main/ClientWiring.h"
#include "Tessel/ui/main/TrayIconWnd.h"

namespace {

// Everything between a successful InitClient and its release; an exception that escapes the loop
// is shown and ends the client after the same release.
int RunAndRelease(const wchar_t* commandLine, int show) {
  int exitCode = kExitException;
  try {
    exitCode = Run(commandLine, show);
  } catch (const std::exception& e) {
    MessageBoxW(nullptr, Platform::Utf8ToWide(e.what()).c_str(), nullptr, MB_OK);
  } catch (...) {
    MessageBoxW(nullptr, L"Exception", nullptr, MB_OK);
  }
  ReleaseClient();
  return exitCode;
}

// A second start hands its command (a link from the URL-protocol loader, a hash list) to the
// running client, which carries it out as its own; without one the running client comes forward.
void HandToRunningClient(const wchar_t* commandLine) {
  HWND running = FindWindowW(L"__Tessel__", L"__Tessel__");
  if (!running) return;
  CCmdLine command;
  if (commandLine && command.Parse(commandLine) > 0 && !command.GetValue(L"cmd").empty()) {
    std::string payload = command.Serialize();
    COPYDATASTRUCT copy{Tessel::kCopyUrlCommand, static_cast<DWORD>(payload.size()), payload.data()};
    SendMessageW(running, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy));
    return;
  }
  PostMessageW(running, Tessel::kMsgShowMainWindow, 0, 0);
}

}  // namespace

int Run(const wchar_t*, int) {
  WireClient();
  WTL::CMessageLoop loop;
  // Unregistered also when an exception leaves the loop: the module must not keep a dead loop.
  struct Registration {
    explicit Registration(WTL::CMessageLoop* loop) { WTL::CAppModule().AddMessageLoop(loop); }
    ~Registration() { WTL::CAppModule().RemoveMessageLoop(); }
  } registration(&loop);
  std::unique_ptr<TrayIconWnd> tray;
  if (LowerAscii(GetAppConfig()->GetString(L"config", L"conference_mode")) != L"true") {
    tray = std::make_unique<TrayIconWnd>();
  }
  // No window means the client must not run (a required update has taken over).
  int exitCode = 0;
  HWND core = Tessel::Instance()->Create();
  if (::IsWindow(core)) {
    // A termination signal asks what the updater's 1128 asks: log off when online, then end.
    Platform::PostOnTerminationSignal(core, Tessel::kMsgExit, Tessel::kExitEnd);
    exitCode = loop.Run();
    Platform::PostOnTerminationSignal(nullptr, 0, 0);
  }
  tray.reset();
  return exitCode;
}

int wWinMain(HINSTANCE, HINSTANCE, LPWSTR commandLine, int show) {
  CoInitialize(nullptr);
  // Before any window: the send boxes of the chat windows are rich-edit controls.
  Platform::LoadRichEditLibrary();
  int exitCode = 0;
  HANDLE mutex = CreateMutexW(nullptr, FALSE, L"Tessel_Mutex");
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    // Another client runs: it takes this start's command, and nothing here is touched.
    HandToRunningClient(commandLine);
  } else if (!CheckUserFolders()) {
    exitCode = kExitInitFailed;  // it said which folder
  } else if (!InitClient(commandLine)) {
    CTools::ShowMessage(nullptr, GetLanguageTable().GetText(L"ERROR_INITCLIENT_FAILED").c_str());
    exitCode = kExitInitFailed;
  } else {
    exitCode = RunAndRelease(commandLine, show);
  }
  CoUninitialize();
  if (mutex) CloseHandle(mutex);
  return exitCode;
}
