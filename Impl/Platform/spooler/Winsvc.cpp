#include "Platform/spooler/Winsvc.h"

#include <cstring>
#include <string>
#include <vector>

#include "Platform/kernel/Handles.h"
#include "Platform/spooler/PrintSystem.h"

namespace {

// The manager's handle has no name; a service's has its own.
class ServiceObject : public Platform::KernelObject {
 public:
  explicit ServiceObject(std::wstring name) : name(std::move(name)) {}
  std::wstring name;
};

BOOL Result(DWORD error) {
  SetLastError(error);
  return error == ERROR_SUCCESS ? TRUE : FALSE;
}

SC_HANDLE Handle(std::wstring name) {
  return reinterpret_cast<SC_HANDLE>(Platform::RegisterHandle(std::make_shared<ServiceObject>(std::move(name))));
}

std::shared_ptr<ServiceObject> Service(SC_HANDLE handle) {
  auto object = Platform::LookupHandleAs<ServiceObject>(reinterpret_cast<HANDLE>(handle));
  return object && !object->name.empty() ? object : nullptr;
}

void Fill(const Platform::ServiceState& state, LPSERVICE_STATUS status) {
  *status = SERVICE_STATUS{};
  status->dwServiceType = 0x10;  // a service of its own process
  status->dwCurrentState = state.state;
  status->dwControlsAccepted = state.state == SERVICE_RUNNING ? 1u : 0u;
  status->dwWin32ExitCode = state.exitCode;
  status->dwCheckPoint = state.checkPoint;
  status->dwWaitHint = state.waitHint;
}

}  // namespace

SC_HANDLE OpenSCManagerW(LPCWSTR, LPCWSTR, DWORD) { return Handle(std::wstring()); }

SC_HANDLE OpenServiceW(SC_HANDLE manager, LPCWSTR name, DWORD) {
  auto object = Platform::LookupHandleAs<ServiceObject>(reinterpret_cast<HANDLE>(manager));
  if (!object || !object->name.empty() || !name) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  Platform::ServiceState state;
  const DWORD error = Platform::GetPrintSystem().QueryService(name, &state);
  if (error != ERROR_SUCCESS) {
    SetLastError(error);
    return nullptr;
  }
  return Handle(name);
}

BOOL CloseServiceHandle(SC_HANDLE handle) {
  if (!Platform::LookupHandleAs<ServiceObject>(reinterpret_cast<HANDLE>(handle))) return Result(ERROR_INVALID_HANDLE);
  return CloseHandle(reinterpret_cast<HANDLE>(handle));
}

BOOL StartServiceW(SC_HANDLE service, DWORD, LPCWSTR*) {
  const auto object = Service(service);
  if (!object) return Result(ERROR_INVALID_HANDLE);
  return Result(Platform::GetPrintSystem().StartService(object->name));
}

BOOL ControlService(SC_HANDLE service, DWORD control, LPSERVICE_STATUS status) {
  const auto object = Service(service);
  if (!object || !status) return Result(ERROR_INVALID_HANDLE);
  if (control != SERVICE_CONTROL_STOP) return Result(ERROR_INVALID_PARAMETER);
  const DWORD error = Platform::GetPrintSystem().StopService(object->name);
  Platform::ServiceState state;
  Platform::GetPrintSystem().QueryService(object->name, &state);
  Fill(state, status);
  return Result(error);
}

BOOL QueryServiceStatus(SC_HANDLE service, LPSERVICE_STATUS status) {
  const auto object = Service(service);
  if (!object || !status) return Result(ERROR_INVALID_HANDLE);
  Platform::ServiceState state;
  const DWORD error = Platform::GetPrintSystem().QueryService(object->name, &state);
  if (error == ERROR_SUCCESS) Fill(state, status);
  return Result(error);
}

BOOL EnumDependentServicesW(SC_HANDLE service, DWORD, ENUM_SERVICE_STATUSW* buffer, DWORD size, LPDWORD needed,
                            LPDWORD returned) {
  const auto object = Service(service);
  if (!object || !needed || !returned) return Result(ERROR_INVALID_HANDLE);
  std::vector<std::wstring> names;
  const DWORD error = Platform::GetPrintSystem().DependentServices(object->name, &names);
  if (error != ERROR_SUCCESS) return Result(error);
  size_t bytes = names.size() * sizeof(ENUM_SERVICE_STATUSW);
  for (const std::wstring& name : names) bytes += (name.size() + 1) * sizeof(wchar_t) * 2;
  *needed = static_cast<DWORD>(bytes);
  *returned = 0;
  if (!buffer || size < bytes) return Result(names.empty() ? ERROR_SUCCESS : ERROR_MORE_DATA);
  auto* texts = reinterpret_cast<wchar_t*>(reinterpret_cast<BYTE*>(buffer) + names.size() * sizeof(*buffer));
  for (size_t i = 0; i < names.size(); ++i) {
    Platform::ServiceState state;
    Platform::GetPrintSystem().QueryService(names[i], &state);
    for (LPWSTR* field : {&buffer[i].lpServiceName, &buffer[i].lpDisplayName}) {
      *field = texts;
      std::wmemcpy(texts, names[i].c_str(), names[i].size() + 1);
      texts += names[i].size() + 1;
    }
    Fill(state, &buffer[i].ServiceStatus);
  }
  *returned = static_cast<DWORD>(names.size());
  return Result(ERROR_SUCCESS);
}
