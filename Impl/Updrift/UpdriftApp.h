// The updater's start: the command line the client wrote ("#^#type=<n>#^#server=<address>#^#"),
// one updater per user, the language table of the system's language from the program's own
// resources, then the main window and its message loop.
#pragma once

#include "Common/CmdLine.h"
#include "Common/LanguageTable.h"
#include "Platform/kernel/WinTypes.h"
#include "Updrift/MainFrame.h"

namespace Updrift {

extern const wchar_t kMutexName[];

// The order of a command line, lower-cased first as the client's parser reads it; false when
// it holds no pair (the updater then ends at once).
bool ReadOrder(const std::wstring& commandLine, UpdateOrder& order);
// The single-instance guard and the language table; false when the updater must not run. The
// mutex stays with `mutex` for the program's life.
bool StartupCheck(HANDLE& mutex, CLanguageTable& texts);
// The whole program: 0 when it refused to start, else the loop's exit code (1).
int RunUpdrift(const std::wstring& commandLine);

}  // namespace Updrift
