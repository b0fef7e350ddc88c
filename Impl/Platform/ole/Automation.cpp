#include "Platform/ole/Automation.h"

#include <cwchar>
#include <mutex>

#include "Platform/kernel/Debug.h"
#include "Platform/kernel/Modules.h"

const IID IID_NULL = {0x00000000, 0x0000, 0x0000, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}};
const IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

namespace Platform {

const CLSID CLSID_PowerPointApplication = {0x5E4B6C1A, 0x3F0D, 0x4B8E, {0x9C, 0x21, 0x7A, 0x5D, 0x2E, 0x9B, 0x1F, 0x34}};

}  // namespace Platform

namespace {

struct InstalledServer {
  const wchar_t* progId;
  const CLSID* clsid;
  const wchar_t* library;  // a module name, mapped to the program folder's file
};

// What an installed system has registered: the platform's own servers.
const InstalledServer kInstalled[] = {
    {L"PowerPoint.Application", &Platform::CLSID_PowerPointApplication, L"platform_office.dll"},
};

const InstalledServer* ServerOf(REFCLSID clsid) {
  for (const InstalledServer& server : kInstalled) {
    if (IsEqualIID(*server.clsid, clsid)) return &server;
  }
  return nullptr;
}

// A server's library stays loaded for the rest of the process: its objects may outlive any caller.
DllGetClassObjectFunction EntryOf(const InstalledServer& server) {
  static std::mutex lock;
  std::lock_guard<std::mutex> guard(lock);
  HMODULE module = LoadLibraryW(server.library);
  if (!module) {
    OutputDebugStringW((std::wstring(L"Automation server library missing: ") + server.library + L"\n").c_str());
    return nullptr;
  }
  // Through void(*)(), which every function type converts to without a warning.
  const FARPROC found = GetProcAddress(module, "DllGetClassObject");
  return reinterpret_cast<DllGetClassObjectFunction>(reinterpret_cast<void (*)()>(found));
}

}  // namespace

HRESULT CLSIDFromProgID(const wchar_t* progId, CLSID* clsid) {
  if (!progId || !clsid) return E_INVALIDARG;
  for (const InstalledServer& server : kInstalled) {
    if (wcscasecmp(server.progId, progId) == 0) {
      *clsid = *server.clsid;
      return S_OK;
    }
  }
  *clsid = IID_NULL;
  return CO_E_CLASSSTRING;
}

namespace Platform {

HRESULT CreateInstalledServer(REFCLSID clsid, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  const InstalledServer* server = ServerOf(clsid);
  if (!server) return REGDB_E_CLASSNOTREG;
  const DllGetClassObjectFunction entry = EntryOf(*server);
  if (!entry) return CO_E_SERVER_EXEC_FAILURE;
  IClassFactory* factory = nullptr;
  const HRESULT found = entry(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory));
  if (found != S_OK || !factory) return found != S_OK ? found : CLASS_E_CLASSNOTAVAILABLE;
  const HRESULT made = factory->CreateInstance(nullptr, iid, object);
  factory->Release();
  return made;
}

}  // namespace Platform
