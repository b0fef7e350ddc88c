#include "printer/installer/Spooler.h"

#include <algorithm>
#include <vector>

#include "Platform/kernel/Clock.h"
#include "Platform/spooler/Winspool.h"
#include "Platform/spooler/Winsvc.h"

namespace {

const wchar_t kSpooler[] = L"Spooler";

class Handles {
 public:
  explicit Handles(DWORD access) : manager_(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS)) {
    if (manager_) service_ = OpenServiceW(manager_, kSpooler, access);
    error_ = service_ ? 0 : GetLastError();
  }
  ~Handles() {
    if (service_) CloseServiceHandle(service_);
    if (manager_) CloseServiceHandle(manager_);
  }
  Handles(const Handles&) = delete;
  Handles& operator=(const Handles&) = delete;
  SC_HANDLE Manager() const { return manager_; }
  SC_HANDLE Service() const { return service_; }
  DWORD Error() const { return error_; }

 private:
  SC_HANDLE manager_;
  SC_HANDLE service_ = nullptr;
  DWORD error_;
};

// Polls while the service stays in `pending`: a tenth of its wait hint at a time (1 to 5 s); a
// check point that moved on restarts the wait, and a whole wait hint without one gives up.
DWORD WaitWhile(SC_HANDLE service, DWORD pending, DWORD wanted) {
  SERVICE_STATUS status{};
  if (!QueryServiceStatus(service, &status)) return GetLastError();
  DWORD since = GetTickCount(), checkPoint = status.dwCheckPoint;
  while (status.dwCurrentState == pending) {
    Sleep(std::clamp<DWORD>(status.dwWaitHint / 10, 1000, 5000));
    if (!QueryServiceStatus(service, &status)) return GetLastError();
    if (status.dwCheckPoint > checkPoint) {
      since = GetTickCount();
      checkPoint = status.dwCheckPoint;
    } else if (status.dwCurrentState == pending && GetTickCount() - since > status.dwWaitHint) {
      return ERROR_TIMEOUT;
    }
  }
  return status.dwCurrentState == wanted ? 0 : ERROR_TIMEOUT;
}

DWORD StopDependents(SC_HANDLE manager, SC_HANDLE spooler) {
  DWORD needed = 0, count = 0;
  if (EnumDependentServicesW(spooler, SERVICE_ACTIVE, nullptr, 0, &needed, &count) || needed == 0) return 0;
  std::vector<BYTE> buffer(needed);
  auto* services = reinterpret_cast<ENUM_SERVICE_STATUSW*>(buffer.data());
  if (!EnumDependentServicesW(spooler, SERVICE_ACTIVE, services, needed, &needed, &count)) return GetLastError();
  for (DWORD i = 0; i < count; ++i) {
    SC_HANDLE dependent = OpenServiceW(manager, services[i].lpServiceName, SERVICE_STOP | SERVICE_QUERY_STATUS);
    if (!dependent) return GetLastError();
    SERVICE_STATUS status{};
    DWORD result = ControlService(dependent, SERVICE_CONTROL_STOP, &status) ? 0 : GetLastError();
    if (result == 0) result = WaitWhile(dependent, SERVICE_STOP_PENDING, SERVICE_STOPPED);
    CloseServiceHandle(dependent);
    if (result != 0) return result;
  }
  return 0;
}

}  // namespace

DWORD StartSpooler() {
  Handles handles(SERVICE_ALL_ACCESS);
  if (!handles.Service()) return handles.Error();
  if (!StartServiceW(handles.Service(), 0, nullptr)) {
    return GetLastError() == ERROR_SERVICE_ALREADY_RUNNING ? 0 : GetLastError();
  }
  return WaitWhile(handles.Service(), SERVICE_START_PENDING, SERVICE_RUNNING);
}

DWORD StopSpooler() {
  Handles handles(SERVICE_ALL_ACCESS);
  if (!handles.Service()) return handles.Error();
  SERVICE_STATUS status{};
  if (!QueryServiceStatus(handles.Service(), &status)) return GetLastError();
  if (status.dwCurrentState == SERVICE_STOPPED) return 0;
  if (status.dwCurrentState == SERVICE_STOP_PENDING) {
    return WaitWhile(handles.Service(), SERVICE_STOP_PENDING, SERVICE_STOPPED);
  }
  const DWORD dependents = StopDependents(handles.Manager(), handles.Service());
  if (dependents != 0) return dependents;
  if (!ControlService(handles.Service(), SERVICE_CONTROL_STOP, &status)) return GetLastError();
  return WaitWhile(handles.Service(), SERVICE_STOP_PENDING, SERVICE_STOPPED);
}

bool MonitorInstalled(const std::wstring& name) {
  DWORD needed = 0, count = 0;
  EnumMonitorsW(nullptr, 1, nullptr, 0, &needed, &count);
  std::vector<BYTE> buffer(needed + sizeof(MONITOR_INFO_1W));
  if (!EnumMonitorsW(nullptr, 1, buffer.data(), static_cast<DWORD>(buffer.size()), &needed, &count)) return false;
  const auto* monitors = reinterpret_cast<const MONITOR_INFO_1W*>(buffer.data());
  for (DWORD i = 0; i < count; ++i) {
    if (name == monitors[i].pName) return true;
  }
  return false;
}
