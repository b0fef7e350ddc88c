// Inside the spooler: the print system on CUPS (PrintSystem.h).
#pragma once

#include "Platform/spooler/PrintSystem.h"

namespace Platform {

class CupsPrintSystem : public PrintSystem {
 public:
  DWORD AddMonitor(const MonitorRecord& monitor) override;
  DWORD ListMonitors(std::vector<MonitorRecord>* monitors) override;
  DWORD DeleteMonitor(const std::wstring& environment, const std::wstring& name) override;
  DWORD AddDriver(const DriverRecord& driver) override;
  DWORD DeleteDriver(const std::wstring& environment, const std::wstring& name) override;
  DWORD DriverDirectory(const std::wstring& environment, std::wstring* folder) override;
  DWORD AddPrinter(const PrinterRecord& printer) override;
  DWORD FindPrinter(const std::wstring& name) override;
  DWORD DeletePrinter(const std::wstring& name) override;
  DWORD QueryService(const std::wstring& name, ServiceState* state) override;
  DWORD StartService(const std::wstring& name) override;
  DWORD StopService(const std::wstring& name) override;
  DWORD DependentServices(const std::wstring& name, std::vector<std::wstring>* active) override;
};

// The CUPS queue a printer name becomes: letters, digits, '.', '-' and '_' kept, every other
// character '_'.
std::string CupsQueueName(const std::wstring& printer);
// The backend a monitor's library becomes: its file name without a ".dll" or ".so" ending, in
// lower case.
std::wstring BackendOf(const std::wstring& library);
// The folder of the CUPS server's backends: TESSEL_CUPS_SERVERBIN (else /usr/lib/cups) + "/backend".
std::wstring CupsBackendFolder();

}  // namespace Platform
