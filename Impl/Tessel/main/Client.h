// The client program: start-up, message loop and shut-down, all on the one user-interface thread.
#pragma once

#include "Platform/kernel/WinTypes.h"

// Exit codes besides the message loop's own: the start failed (configuration, resource library or
// language table), or an exception escaped the loop. A second instance exits with 0.
const int kExitInitFailed = 1;
const int kExitException = 2;

// A single instance per user: a second one brings the first one's main window forward and exits.
int wWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int show);

// Whether the user's Documents folder and configuration folder take files; when one does not,
// says which in a message box (nothing else has started then).
bool CheckUserFolders();
// Configuration, resource library, language, Winsock, the log, the pending command and the
// engines; false only when the language did not load (nothing after it has started then). A
// settings file that does not read is kept aside, its defaults used, and the user told which.
bool InitClient(const wchar_t* commandLine);
bool LoadLanguage();
// Releases what InitClient started: the task engine first, then the socket library, the log and
// Winsock, which its workers may still use until it has stopped.
void ReleaseClient();
// Tray window, core window and the message loop; the loop's exit code.
int Run(const wchar_t* commandLine, int show);
