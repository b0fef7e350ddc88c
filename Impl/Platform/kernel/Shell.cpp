#include "Platform/kernel/Shell.h"

#include <cwchar>
#include <vector>
#include <string>

#include "Platform/kernel/Handles.h"
#include "Platform/kernel/LastError.h"
#include "Platform/kernel/Processes.h"

namespace {

HINSTANCE Result(intptr_t value) { return reinterpret_cast<HINSTANCE>(value); }

}  // namespace

HINSTANCE ShellExecuteW(HWND, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, INT) {
  if (verb && *verb && wcscmp(verb, L"open") != 0) return Result(SE_ERR_NOASSOC);
  if (!file || !*file) return Result(SE_ERR_FNF);
  const std::vector<std::wstring> arguments =
      parameters && *parameters ? Platform::SplitCommandLine(parameters) : std::vector<std::wstring>();
  HANDLE process = Platform::StartProcess(file, arguments, nullptr, directory ? directory : L"");
  if (!process) return Result(GetLastError() == ERROR_ACCESS_DENIED ? SE_ERR_ACCESSDENIED : SE_ERR_FNF);
  CloseHandle(process);
  return Result(42);
}
