#include "Platform/registry/Autostart.h"

#include <cwchar>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Folders.h"

namespace Platform {
namespace {

const wchar_t kRunKey[] = L"software\\microsoft\\windows\\currentversion\\run";

bool PlainFileName(const std::wstring& name) {
  if (name.empty() || name[0] == L'.') return false;
  for (wchar_t c : name) {
    if (c == L'/' || c == L'\\' || std::iswcntrl(c)) return false;
  }
  return true;
}

// The words of a command line: a first word between quotes may hold blanks.
std::vector<std::wstring> Words(const std::wstring& commandLine) {
  std::vector<std::wstring> words;
  size_t at = commandLine.find_first_not_of(L' ');
  if (at != std::wstring::npos && commandLine[at] == L'"') {
    const size_t end = commandLine.find(L'"', at + 1);
    if (end == std::wstring::npos) return {};
    words.push_back(commandLine.substr(at + 1, end - at - 1));
    at = end + 1;
  }
  while ((at = commandLine.find_first_not_of(L' ', at)) != std::wstring::npos) {
    const size_t end = commandLine.find(L' ', at);
    words.push_back(commandLine.substr(at, end == std::wstring::npos ? end : end - at));
    at = end;
  }
  return words;
}

// One argument of an Exec line: quoted, with '"', '`', '$' and '\' escaped inside the quotes,
// '%' doubled (field codes), then the backslashes escaped again as the entry's strings are.
std::string QuotedArgument(const std::wstring& word) {
  std::wstring quoted = L"\"";
  for (wchar_t c : word) {
    if (c == L'"' || c == L'`' || c == L'$' || c == L'\\') quoted += L'\\';
    quoted += c;
    if (c == L'%') quoted += L'%';
  }
  quoted += L'"';
  std::wstring escaped;
  for (wchar_t c : quoted) {
    escaped += c;
    if (c == L'\\') escaped += L'\\';
  }
  return WideToUtf8(escaped);
}

std::filesystem::path EntryPath(const std::wstring& name) {
  return std::filesystem::path(WideToUtf8(AutostartFolder())) / (WideToUtf8(name) + ".desktop");
}

}  // namespace

bool IsRunKeyPath(const std::wstring& path) {
  if (path.size() != wcslen(kRunKey)) return false;
  for (size_t i = 0; i < path.size(); ++i) {
    if (std::towlower(path[i]) != static_cast<wint_t>(kRunKey[i])) return false;
  }
  return true;
}

std::wstring AutostartFolder() {
  wchar_t folder[MAX_PATH];
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder))) return std::wstring();
  return std::wstring(folder) + L"/autostart/";
}

std::string DesktopExec(const std::wstring& commandLine) {
  for (wchar_t c : commandLine) {
    if (std::iswcntrl(c)) return std::string();
  }
  const std::vector<std::wstring> words = Words(commandLine);
  if (words.empty() || words[0].empty()) return std::string();
  std::string exec;
  for (const std::wstring& word : words) exec += (exec.empty() ? "" : " ") + QuotedArgument(word);
  return exec;
}

bool WriteAutostartEntry(const std::wstring& name, const std::wstring& commandLine) {
  const std::string exec = DesktopExec(commandLine);
  if (!PlainFileName(name) || exec.empty() || AutostartFolder().empty()) return false;
  const std::filesystem::path path = EntryPath(name);
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  // Written beside the entry and renamed over it, so the session never reads half an entry.
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << "[Desktop Entry]\nType=Application\nName=" << WideToUtf8(name) << "\nExec=" << exec
        << "\nX-GNOME-Autostart-enabled=true\n";
    if (!out.flush()) return false;
  }
  std::filesystem::rename(temporary, path, error);
  return !error;
}

bool RemoveAutostartEntry(const std::wstring& name) {
  if (!PlainFileName(name) || AutostartFolder().empty()) return false;
  std::error_code error;
  std::filesystem::remove(EntryPath(name), error);
  return !error;
}

}  // namespace Platform
