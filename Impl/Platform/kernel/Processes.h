// Processes: started from an argument vector with posix_spawn, never through a shell. A process
// handle is signalled when the process ends and then tells its exit code.
#pragma once

#include <string>
#include <vector>

#include "Platform/kernel/WinTypes.h"

#define STARTF_USESHOWWINDOW 0x00000001u
#define CREATE_NO_WINDOW 0x08000000u
#define PROCESS_TERMINATE 0x0001u
#define PROCESS_QUERY_INFORMATION 0x0400u
#define PROCESS_ALL_ACCESS 0x1FFFFFu
#define TH32CS_SNAPPROCESS 0x00000002u

struct STARTUPINFOW {
  DWORD cb;
  LPWSTR lpReserved;
  LPWSTR lpDesktop;
  LPWSTR lpTitle;
  DWORD dwX, dwY, dwXSize, dwYSize, dwXCountChars, dwYCountChars, dwFillAttribute;
  DWORD dwFlags;
  WORD wShowWindow;
  WORD cbReserved2;
  LPBYTE lpReserved2;
  HANDLE hStdInput, hStdOutput, hStdError;
};
typedef STARTUPINFOW* LPSTARTUPINFOW;

struct PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
};
typedef PROCESS_INFORMATION* LPPROCESS_INFORMATION;

struct PROCESSENTRY32W {
  DWORD dwSize;
  DWORD cntUsage;
  DWORD th32ProcessID;
  ULONG_PTR th32DefaultHeapID;
  DWORD th32ModuleID;
  DWORD cntThreads;
  DWORD th32ParentProcessID;
  LONG pcPriClassBase;
  DWORD dwFlags;
  WCHAR szExeFile[MAX_PATH];
};

// The command line is split by the Windows rules into an argument vector; the program is the
// application name when given, else the first argument (a name without a folder is taken from the
// program's folder when it is there, else from PATH). Windows program names are mapped ("X.exe").
BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                    LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD flags, LPVOID environment,
                    LPCWSTR currentDirectory, LPSTARTUPINFOW startupInfo, LPPROCESS_INFORMATION information);
BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode);
BOOL TerminateProcess(HANDLE process, UINT exitCode);
HANDLE OpenProcess(DWORD access, BOOL inherit, DWORD processId);
[[noreturn]] void ExitProcess(UINT exitCode);

// A snapshot lists the processes of the calling user only; its first entry is the idle process
// (id 0), as walks of a snapshot expect. szExeFile is the executable's file name.
HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD processId);
BOOL Process32FirstW(HANDLE snapshot, PROCESSENTRY32W* entry);
BOOL Process32NextW(HANDLE snapshot, PROCESSENTRY32W* entry);

namespace Platform {

struct ProcessOptions {
  std::wstring currentDirectory;
  // The process reads this text and then the end of its standard input; the text must fit a
  // pipe's buffer (at most 4096 bytes).
  const std::string* standardInput = nullptr;
  // Standard output and standard error go to the end of this file (created when missing).
  std::wstring outputFile;
  // The process leads a process group of its own, which EndProcessGroup ends with every process
  // the program started in turn.
  bool ownGroup = false;
};

// Starts `program` (mapped and resolved as above) with `arguments` after it. Returns the process
// handle, or null with the last error set.
HANDLE StartProcess(const std::wstring& program, const std::vector<std::wstring>& arguments,
                    const ProcessOptions& options, DWORD* processId = nullptr);
HANDLE StartProcess(const std::wstring& program, const std::vector<std::wstring>& arguments,
                    DWORD* processId = nullptr, const std::wstring& currentDirectory = std::wstring(),
                    const std::string* standardInput = nullptr);
// Ends a process started with ownGroup together with its group; FALSE (last error 6) for a handle
// of any other process.
BOOL EndProcessGroup(HANDLE process);
// The program of that name in an absolute folder of PATH, empty when there is none: an empty or
// relative entry would take it from whatever folder the process happens to be in.
std::string FindOnPath(const std::string& name);
// Splits a Windows command line into arguments (quotes and backslashes as Windows programs do).
std::vector<std::wstring> SplitCommandLine(const std::wstring& commandLine);
// The other way: arguments apart by spaces, one with a space, a tab or a quote in it (or an empty
// one) in quotes, so that SplitCommandLine gives them back. A program's entry makes the command
// line its wWinMain gets from its arguments with this.
std::wstring JoinCommandLine(const std::vector<std::wstring>& arguments);
// JoinCommandLine of a C entry's arguments after the program's name (UTF-8).
std::wstring CommandLineOf(int argc, char** argv);

}  // namespace Platform
