// The print spooler service as the installer handles it around its file copies.
#pragma once

#include <string>

#include "Platform/kernel/WinTypes.h"

// Starts "Spooler" and waits while it reports a start in progress; 0 when it runs (also when it
// ran already), else the error.
DWORD StartSpooler();
// Stops the services that depend on "Spooler", then "Spooler" itself, each waited for as long as
// its wait hint says while its check point moves on; 0 when it stopped, 1460 when it did not
// within that time, else the error.
DWORD StopSpooler();
// Whether a monitor of exactly that name is installed.
bool MonitorInstalled(const std::wstring& name);
