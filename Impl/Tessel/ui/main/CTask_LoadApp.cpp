#include "Tessel/ui/main/CTask_LoadApp.h"

#include <vector>

#include "Common/ConfigMgr.h"
#include "Common/Paths.h"
#include "Common/TextUtil.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Files.h"
#include "Platform/kernel/Handles.h"
#include "Platform/kernel/Processes.h"
#include "Platform/registry/Registry.h"
#include "Tessel/core/CompanionPrograms.h"
#include "Tessel/core/Tools.h"

namespace {

const DWORD kLongestRegistryPath = 260;

// RFC 3986 escaping over UTF-8: the unreserved characters stay, every other byte is "%XX".
std::wstring PercentEncode(const std::wstring& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::wstring out;
  for (unsigned char c : Platform::WideToUtf8(text)) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~';
    if (plain) {
      out += static_cast<wchar_t>(c);
    } else {
      out += L'%';
      out += static_cast<wchar_t>(kHex[c >> 4]);
      out += static_cast<wchar_t>(kHex[c & 15]);
    }
  }
  return out;
}

bool IsProgramFile(const std::wstring& path) {
  if (path.empty() || GetFileLength(path.c_str()) == 0) return false;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring RegisteredPath(const std::wstring& name) {
  HKEY key = nullptr;
  const std::wstring keyName = L"Software\\Quarne\\" + name;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, keyName.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return std::wstring();
  wchar_t value[kLongestRegistryPath + 1] = {};
  DWORD size = sizeof(wchar_t) * kLongestRegistryPath;
  DWORD type = 0;
  const LONG result = RegQueryValueExW(key, L"path", nullptr, &type, reinterpret_cast<LPBYTE>(value), &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return std::wstring();
  return std::wstring(value, wcsnlen(value, kLongestRegistryPath));
}

}  // namespace

void CTask_LoadApp::Init(const wchar_t* program, const wchar_t* download, const boost::shared_ptr<Command>& command) {
  program_ = program ? program : L"";
  download_ = download ? download : L"";
  if (download_.empty()) download_ = GetAppConfig()->GetString(L"im", L"download");
  command_ = command;
}

std::wstring CTask_LoadApp::LaunchText(const Command& command, bool withSecrets) {
  std::wstring text = L"kivo:" + PercentEncode(command.command) + L"?";
  bool first = true;
  for (const auto& param : command.params) {
    if (!withSecrets && SameTextNoCase(param.name, L"password")) continue;
    if (!first) text += L"&";
    text += PercentEncode(param.name) + L"=" + PercentEncode(param.value);
    first = false;
  }
  return text;
}

// The entry comes from a downloaded list: it names one of the companion programs the client's own
// settings list, never a path of its own.
std::wstring CTask_LoadApp::ProgramPath(const std::wstring& entry) {
  const std::wstring name = CompanionProgram(entry);
  if (name.empty()) return std::wstring();
  const std::wstring local = GetModuleDirectory() + name;
  if (IsProgramFile(local)) return local;
  const std::wstring registered = RegisteredPath(name);
  return IsProgramFile(registered) ? registered : std::wstring();
}

void CTask_LoadApp::DoComplete() {
  const std::wstring path = ProgramPath(program_);
  if (path.empty()) {
    // A refused name is not an installed program either: the user may still fetch it.
    if (!download_.empty()) CTools::OpenUrl(download_.c_str());
    return;
  }
  const Command none;
  const Command& command = command_ ? *command_ : none;
  const std::string input = Platform::WideToUtf8(LaunchText(command, true)) + "\n";
  HANDLE process = Platform::StartProcess(path, {LaunchText(command, false)}, nullptr, std::wstring(), &input);
  if (process) CloseHandle(process);
}
