// The service manager's calls for the print system's service "Spooler" (PrintSystem.h): its
// status with the check point and wait hint a start or stop in progress reports, its start, its
// stop and the services that depend on it. No other service is known here (1060).
#pragma once

#include "Platform/kernel/LastError.h"
#include "Platform/kernel/WinTypes.h"

struct SC_HANDLE__;
typedef SC_HANDLE__* SC_HANDLE;

#define SC_MANAGER_ALL_ACCESS 0x000F003Fu
#define SERVICE_ALL_ACCESS 0x000F01FFu
#define SERVICE_QUERY_STATUS 0x0004u
#define SERVICE_STOP 0x0020u
#define SERVICE_ACTIVE 0x00000001u

#define SERVICE_STOPPED 1u
#define SERVICE_START_PENDING 2u
#define SERVICE_STOP_PENDING 3u
#define SERVICE_RUNNING 4u

#define SERVICE_CONTROL_STOP 1u

#define ERROR_SERVICE_ALREADY_RUNNING 1056u
#define ERROR_SERVICE_DOES_NOT_EXIST 1060u
#define ERROR_SERVICE_NOT_ACTIVE 1062u

struct SERVICE_STATUS {
  DWORD dwServiceType;
  DWORD dwCurrentState;
  DWORD dwControlsAccepted;
  DWORD dwWin32ExitCode;
  DWORD dwServiceSpecificExitCode;
  DWORD dwCheckPoint;
  DWORD dwWaitHint;
};
typedef SERVICE_STATUS* LPSERVICE_STATUS;

struct ENUM_SERVICE_STATUSW {
  LPWSTR lpServiceName;
  LPWSTR lpDisplayName;
  SERVICE_STATUS ServiceStatus;
};

SC_HANDLE OpenSCManagerW(LPCWSTR machine, LPCWSTR database, DWORD access);
SC_HANDLE OpenServiceW(SC_HANDLE manager, LPCWSTR name, DWORD access);
BOOL CloseServiceHandle(SC_HANDLE handle);
// 1056 when it runs already.
BOOL StartServiceW(SC_HANDLE service, DWORD arguments, LPCWSTR* vectors);
// SERVICE_CONTROL_STOP only; 1062 when it does not run. The status as it stands after the control.
BOOL ControlService(SC_HANDLE service, DWORD control, LPSERVICE_STATUS status);
BOOL QueryServiceStatus(SC_HANDLE service, LPSERVICE_STATUS status);
// The dependent services in the state asked for, into `buffer` of `size` bytes.
BOOL EnumDependentServicesW(SC_HANDLE service, DWORD state, ENUM_SERVICE_STATUSW* buffer, DWORD size,
                            LPDWORD needed, LPDWORD returned);
