// Starting and ending processes, and the server check script run after repeated failures.
#pragma once

#include "Platform/kernel/WinTypes.h"

// Starts the command line with default settings and no inherited handles: 1 and the process
// handle (the caller closes it), or 0 and no handle.
int RunProcess(const wchar_t* commandLine, HANDLE* process);

// Runs check_server.bat of the program's folder with three arguments: tag, host and port, taken
// from address "host:port". At most once per 1800 seconds for each host and port: a request
// within that time returns the seconds since the last run instead. Host and port are checked
// first (letters, digits, '.', '-'; a port of 1-65535) and the script gets them as arguments of
// its own, never through a shell. Returns 32 when the script started, 0 when it was refused or
// could not start.
int RunCheckServerScript(const char* tag, const char* address);

// Ends every process whose program file name equals `name` (ignoring case; Windows names are
// mapped) with exit code 1. 0 when all were ended (or none ran), 604 when one cannot be opened,
// 602 when ending one fails.
int KillProcessByName(const wchar_t* name);

const DWORD kCheckScriptIntervalSeconds = 1800;
