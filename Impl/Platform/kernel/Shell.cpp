#include "Platform/kernel/Shell.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Handles.h"
#include "Platform/kernel/LastError.h"
#include "Platform/kernel/Processes.h"

namespace {

enum class Kind { kMissing, kFolder, kProgram, kDocument };

HINSTANCE Result(intptr_t value) { return reinterpret_cast<HINSTANCE>(value); }

HINSTANCE Fail(intptr_t code, DWORD error) {
  SetLastError(error);
  return Result(code);
}

HINSTANCE Started(HANDLE process) {
  CloseHandle(process);
  SetLastError(ERROR_SUCCESS);
  return Result(42);
}

// The start left its Windows error as the last error; the caller of the shell gets its SE_ERR_.
HINSTANCE StartFailed() {
  const DWORD error = GetLastError();
  if (error == ERROR_ACCESS_DENIED) return Result(SE_ERR_ACCESSDENIED);
  if (error == ERROR_PATH_NOT_FOUND) return Result(SE_ERR_PNF);
  return Result(SE_ERR_FNF);
}

bool IsAsciiAlpha(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }
bool IsAsciiDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

template <typename Text>
Text AsciiLower(Text text) {
  for (auto& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<typename Text::value_type>(c - 'A' + 'a');
  return text;
}

// The scheme of an address ("http" of "http://host/"), empty for a path. A single letter before
// the colon is a drive, not a scheme.
std::wstring SchemeOf(const std::wstring& target) {
  const size_t colon = target.find(L':');
  if (colon == std::wstring::npos || colon < 2 || !IsAsciiAlpha(target[0])) return std::wstring();
  for (size_t i = 1; i < colon; ++i) {
    const wchar_t c = target[i];
    if (!IsAsciiAlpha(c) && !IsAsciiDigit(c) && c != L'+' && c != L'-' && c != L'.') return std::wstring();
  }
  return AsciiLower(target.substr(0, colon));
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(c | 0x20);
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

std::string PercentDecoded(const std::string& text) {
  std::string decoded;
  for (size_t i = 0; i < text.size(); ++i) {
    const int high = text[i] == '%' && i + 2 < text.size() ? HexDigit(text[i + 1]) : -1;
    const int low = high >= 0 ? HexDigit(text[i + 2]) : -1;
    if (low < 0) {
      decoded += text[i];
      continue;
    }
    decoded += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return decoded;
}

// The local path a file address names ("file:///a%20b.txt" -> "/a b.txt"); empty when it names
// another host or no absolute path.
std::string FileUrlPath(const std::wstring& address) {
  std::string rest = Platform::WideToUtf8(address.substr(5));  // after "file:"
  if (rest.compare(0, 2, "//") == 0) {
    const size_t slash = rest.find('/', 2);
    if (slash == std::string::npos) return std::string();
    const std::string host = AsciiLower(rest.substr(2, slash - 2));
    if (!host.empty() && host != "localhost") return std::string();
    rest.erase(0, slash);
  }
  rest = rest.substr(0, rest.find_first_of("?#"));
  if (rest.empty() || rest[0] != '/') return std::string();
  // An escaped NUL would end the path early and make another file's existence count.
  const std::string path = PercentDecoded(rest);
  return path.find('\0') == std::string::npos ? path : std::string();
}

Kind KindOf(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return Kind::kMissing;
  if (S_ISDIR(st.st_mode)) return Kind::kFolder;
  if (S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0) return Kind::kProgram;
  return Kind::kDocument;
}

// A relative name is taken in the given folder when there is one, else in the current folder.
std::string AbsolutePath(const std::wstring& file, LPCWSTR directory) {
  const std::string path = Platform::WideToUtf8(file);
  if (path[0] == '/') return path;
  std::string base = directory && *directory ? Platform::WideToUtf8(directory) : std::string();
  if (base.empty() || KindOf(base) != Kind::kFolder) {
    char* current = getcwd(nullptr, 0);
    base = current ? current : "/";
    free(current);
  }
  if (base.back() != '/') base += '/';
  return base + path;
}

// Paths reach here absolute and addresses begin with their scheme, so the one argument can never
// be taken for an option of xdg-open (which knows no "--").
HINSTANCE OpenWithDesktop(const std::wstring& target) {
  const std::string handler = Platform::FindOnPath("xdg-open");
  if (handler.empty()) return Fail(SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION);
  HANDLE process = Platform::StartProcess(Platform::Utf8ToWide(handler), {target});
  return process ? Started(process) : StartFailed();
}

HINSTANCE OpenAddress(const std::wstring& scheme, const std::wstring& address) {
  if (scheme == L"file") {
    const std::string path = FileUrlPath(address);
    if (path.empty()) return Fail(SE_ERR_PNF, ERROR_PATH_NOT_FOUND);
    if (KindOf(path) == Kind::kMissing) return Fail(SE_ERR_FNF, ERROR_FILE_NOT_FOUND);
  } else if (scheme != L"http" && scheme != L"https" && scheme != L"mailto") {
    return Fail(SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION);
  }
  return OpenWithDesktop(address);
}

HINSTANCE StartProgram(const std::wstring& program, LPCWSTR parameters, LPCWSTR directory) {
  const std::vector<std::wstring> arguments =
      parameters && *parameters ? Platform::SplitCommandLine(parameters) : std::vector<std::wstring>();
  HANDLE process = Platform::StartProcess(program, arguments, nullptr, directory ? directory : L"");
  return process ? Started(process) : StartFailed();
}

}  // namespace

HINSTANCE ShellExecuteW(HWND, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, INT) {
  if (verb && *verb && AsciiLower(std::wstring(verb)) != L"open") return Fail(SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION);
  if (!file || !*file) return Fail(SE_ERR_FNF, ERROR_FILE_NOT_FOUND);
  const std::wstring target = file;
  const std::wstring scheme = SchemeOf(target);
  if (!scheme.empty()) return OpenAddress(scheme, target);
  const std::string path = AbsolutePath(target, directory);
  switch (KindOf(path)) {
    case Kind::kFolder:
    case Kind::kDocument:
      return OpenWithDesktop(Platform::Utf8ToWide(path));
    case Kind::kProgram:
      return StartProgram(Platform::Utf8ToWide(path), parameters, directory);
    case Kind::kMissing:
      break;
  }
  // Not on disk under that name: a program's Windows name ("Updrift.exe") or a name the process
  // start looks up in the program folder and PATH.
  return StartProgram(target, parameters, directory);
}
