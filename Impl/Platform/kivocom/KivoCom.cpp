#include "Platform/kivocom/KivoCom.h"

#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Folders.h"
#include "Platform/kernel/Handles.h"
#include "Platform/kernel/Processes.h"
#include "Platform/kivocom/LinkHandler.h"

namespace {

namespace fs = std::filesystem;
using Platform::kivocom::kEntryName;
using Platform::kivocom::kSchemeType;

const DWORD kToolBoundMs = 30000;  // xdg-mime is a small script; only against a hung one

fs::path KnownFolder(int csidl) {
  wchar_t folder[MAX_PATH];
  if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, folder))) return fs::path();
  return fs::path(Platform::WideToUtf8(folder));
}

fs::path EntryPath() {
  const fs::path data = KnownFolder(CSIDL_LOCAL_APPDATA);
  return data.empty() ? data : data / "applications" / kEntryName;
}

// The loader lives beside this library.
std::wstring LoaderPath() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&DllRegisterServer), &info) || !info.dli_fname) return std::wstring();
  return Platform::Utf8ToWide((fs::path(info.dli_fname).parent_path() / "KivoLoader").string());
}

// Written beside the file and renamed over it, so that nothing reads half of it.
bool WriteWhole(const fs::path& path, const std::string& text) {
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  fs::path temporary = path;
  temporary += ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) return false;
  }
  fs::rename(temporary, path, error);
  return !error;
}

bool RunXdgMime(const std::vector<std::wstring>& arguments) {
  HANDLE tool = Platform::StartProcess(L"xdg-mime", arguments);
  if (!tool) return false;
  DWORD code = 1;
  const bool ended = WaitForSingleObject(tool, kToolBoundMs) == WAIT_OBJECT_0 && GetExitCodeProcess(tool, &code);
  if (!ended) TerminateProcess(tool, 1);
  CloseHandle(tool);
  return ended && code == 0;
}

}  // namespace

HRESULT DllRegisterServer() {
  const fs::path entry = EntryPath();
  const std::string text = Platform::kivocom::DesktopEntry(LoaderPath());
  if (entry.empty() || text.empty() || !WriteWhole(entry, text)) return E_FAIL;
  const std::wstring name = Platform::Utf8ToWide(kEntryName), type = Platform::Utf8ToWide(kSchemeType);
  return RunXdgMime({L"default", name, type}) ? S_OK : E_FAIL;
}

HRESULT DllUnregisterServer() {
  const fs::path entry = EntryPath();
  const fs::path config = KnownFolder(CSIDL_APPDATA);
  if (entry.empty() || config.empty()) return E_FAIL;
  const fs::path list = config / "mimeapps.list";
  std::error_code error;
  if (fs::exists(list, error)) {
    std::ifstream in(list, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string kept = Platform::kivocom::WithoutHandler(text.str(), kSchemeType, kEntryName);
    if (kept != text.str() && !WriteWhole(list, kept)) return E_FAIL;
  }
  fs::remove(entry, error);
  return error ? E_FAIL : S_OK;
}
