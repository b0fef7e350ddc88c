#include "Platform/kernel/Modules.h"

#include <dlfcn.h>
#include <wctype.h>
#include <unistd.h>

#include <map>
#include <mutex>

#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Folders.h"
#include "Platform/kernel/LastError.h"

namespace Platform {
namespace {

struct LoadedModules {
  std::mutex lock;
  std::map<HMODULE, std::wstring> paths;
};

LoadedModules& Loaded() {
  static LoadedModules* loaded = new LoadedModules;
  return *loaded;
}

bool EndsWithNoCase(const std::wstring& text, const std::wstring& suffix) {
  if (text.size() < suffix.size()) return false;
  for (size_t i = 0; i < suffix.size(); ++i) {
    if (static_cast<wchar_t>(towlower(text[text.size() - suffix.size() + i])) != suffix[i]) return false;
  }
  return true;
}

void* OrdinalExportOf(HMODULE module, WORD ordinal) {
  using TableFunction = const OrdinalExport* (*)();
  const auto tableOf = reinterpret_cast<TableFunction>(dlsym(reinterpret_cast<void*>(module), "TesselOrdinalTable"));
  const OrdinalExport* table = tableOf ? tableOf() : nullptr;
  for (; table && table->ordinal != 0; ++table) {
    if (table->ordinal == ordinal) return reinterpret_cast<void*>(table->function);
  }
  return nullptr;
}

}  // namespace

std::wstring MapModuleName(const std::wstring& name) {
  size_t slash = name.find_last_of(L"/\\");
  std::wstring folder = slash == std::wstring::npos ? std::wstring() : name.substr(0, slash + 1);
  std::wstring file = slash == std::wstring::npos ? name : name.substr(slash + 1);
  for (wchar_t& c : folder)
    if (c == L'\\') c = L'/';
  if (EndsWithNoCase(file, L".dll")) return folder + L"lib" + file.substr(0, file.size() - 4) + L".so";
  if (EndsWithNoCase(file, L".exe")) return folder + file.substr(0, file.size() - 4);
  if (EndsWithNoCase(file, L".bat")) return folder + file.substr(0, file.size() - 4) + L".sh";
  return folder + file;
}

std::wstring ResolveProgramPath(const std::wstring& name) {
  std::wstring mapped = MapModuleName(name);
  if (mapped.find(L'/') != std::wstring::npos) return mapped;
  return ModuleFolder() + mapped;
}

std::wstring LoadedModulePath(HMODULE module) {
  LoadedModules& loaded = Loaded();
  std::lock_guard<std::mutex> guard(loaded.lock);
  auto it = loaded.paths.find(module);
  return it == loaded.paths.end() ? std::wstring() : it->second;
}

}  // namespace Platform

HMODULE LoadLibraryW(LPCWSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::wstring mapped = Platform::MapModuleName(name);
  std::wstring path = mapped;
  void* handle = nullptr;
  if (mapped.find(L'/') == std::wstring::npos) {
    std::wstring local = Platform::ModuleFolder() + mapped;
    std::string localUtf8 = Platform::WideToUtf8(local);
    if (access(localUtf8.c_str(), F_OK) == 0) {
      handle = dlopen(localUtf8.c_str(), RTLD_NOW | RTLD_LOCAL);
      path = local;
    }
  }
  if (!handle) handle = dlopen(Platform::WideToUtf8(mapped).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  HMODULE module = reinterpret_cast<HMODULE>(handle);
  Platform::LoadedModules& loaded = Platform::Loaded();
  std::lock_guard<std::mutex> guard(loaded.lock);
  loaded.paths[module] = path;
  return module;
}

HMODULE LoadLibraryA(LPCSTR name) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return LoadLibraryW(Platform::Utf8ToWide(name).c_str());
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
  if (!module || !name) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  const auto value = reinterpret_cast<uintptr_t>(name);
  void* symbol = value >> 16 == 0 ? Platform::OrdinalExportOf(module, static_cast<WORD>(value))
                                  : dlsym(reinterpret_cast<void*>(module), name);
  if (!symbol) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreeLibrary(HMODULE module) {
  if (!module) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  {
    Platform::LoadedModules& loaded = Platform::Loaded();
    std::lock_guard<std::mutex> guard(loaded.lock);
    loaded.paths.erase(module);
  }
  return dlclose(reinterpret_cast<void*>(module)) == 0 ? TRUE : FALSE;
}
