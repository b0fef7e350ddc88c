// The print system behind the spooler's calls (Winspool.h, Winsvc.h). By default it is CUPS: the
// server of CUPS_SERVER (libcups' own setting), its backend folder "<TESSEL_CUPS_SERVERBIN, else
// /usr/lib/cups>/backend", the records of monitors, drivers and printers in "spooler.ini" of
// TESSEL_SPOOLER_DIR (else /var/lib/tessel/spooler), the driver folders below it; its "Spooler"
// service is the cupsd that TESSEL_CUPSD_CONFIG's folder configures (cupsd.conf and
// cups-files.conf, started and stopped by this layer), else the machine's "cups" service. A test
// installs a print system of its own instead.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/kernel/WinTypes.h"

namespace Platform {

struct MonitorRecord {
  std::wstring name;
  std::wstring environment;
  std::wstring library;
};

struct DriverRecord {
  DWORD version = 0;
  std::wstring name;
  std::wstring environment;
  std::wstring driverPath;
  std::wstring dataFile;
  std::wstring configFile;
  std::wstring helpFile;
  std::vector<std::wstring> dependentFiles;
  std::wstring monitorName;
  std::wstring defaultDataType;
};

struct PrinterRecord {
  std::wstring name;
  std::wstring port;
  std::wstring driver;
  std::wstring printProcessor;
  std::wstring dataType;
  DWORD attributes = 0;
  DWORD priority = 0;
};

struct ServiceState {
  DWORD state = 0;  // SERVICE_STOPPED ... SERVICE_RUNNING
  DWORD checkPoint = 0;
  DWORD waitHint = 0;
  DWORD exitCode = 0;
};

// Each call answers ERROR_SUCCESS or the Windows error of Winspool.h and Winsvc.h.
class PrintSystem {
 public:
  virtual ~PrintSystem() = default;
  virtual DWORD AddMonitor(const MonitorRecord& monitor) = 0;
  virtual DWORD ListMonitors(std::vector<MonitorRecord>* monitors) = 0;
  virtual DWORD DeleteMonitor(const std::wstring& environment, const std::wstring& name) = 0;
  virtual DWORD AddDriver(const DriverRecord& driver) = 0;
  virtual DWORD DeleteDriver(const std::wstring& environment, const std::wstring& name) = 0;
  virtual DWORD DriverDirectory(const std::wstring& environment, std::wstring* folder) = 0;
  virtual DWORD AddPrinter(const PrinterRecord& printer) = 0;
  virtual DWORD FindPrinter(const std::wstring& name) = 0;
  virtual DWORD DeletePrinter(const std::wstring& name) = 0;
  virtual DWORD QueryService(const std::wstring& name, ServiceState* state) = 0;
  virtual DWORD StartService(const std::wstring& name) = 0;
  virtual DWORD StopService(const std::wstring& name) = 0;
  virtual DWORD DependentServices(const std::wstring& name, std::vector<std::wstring>* active) = 0;
};

// The print system in force: the one installed, else CUPS.
PrintSystem& GetPrintSystem();
// Installs a print system (null restores CUPS).
void SetPrintSystem(std::shared_ptr<PrintSystem> system);

}  // namespace Platform
