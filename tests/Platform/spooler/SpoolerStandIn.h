// A print system of the tests in place of CUPS: it keeps monitors, drivers and printers as a
// spooler would, records every call in order ("AddMonitor VANE Port Monitor|Windows x64|vane"),
// answers configured errors instead, and plays a script of the "Spooler" service's states.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Platform/spooler/PrintSystem.h"

class SpoolerStandIn : public Platform::PrintSystem {
 public:
  // Every call, in order, as text.
  std::vector<std::string> calls;
  // An error a call answers instead of doing its work, by the call's name ("AddPrinter").
  std::map<std::string, DWORD> errors;
  // The service's state after a stop control, as the time since the control (platform clock)
  // decides it; by default stopped at once.
  std::function<Platform::ServiceState(uint64_t sinceStopMs)> stopping;
  std::vector<std::wstring> dependents;
  std::wstring driverFolder = L"/spooler/drivers";

  std::set<std::wstring> monitors, drivers, printers;
  std::map<std::wstring, Platform::DriverRecord> driverRecords;
  bool running = true;

  DWORD AddMonitor(const Platform::MonitorRecord& monitor) override;
  DWORD ListMonitors(std::vector<Platform::MonitorRecord>* list) override;
  DWORD DeleteMonitor(const std::wstring& environment, const std::wstring& name) override;
  DWORD AddDriver(const Platform::DriverRecord& driver) override;
  DWORD DeleteDriver(const std::wstring& environment, const std::wstring& name) override;
  DWORD DriverDirectory(const std::wstring& environment, std::wstring* folder) override;
  DWORD AddPrinter(const Platform::PrinterRecord& printer) override;
  DWORD FindPrinter(const std::wstring& name) override;
  DWORD DeletePrinter(const std::wstring& name) override;
  DWORD QueryService(const std::wstring& name, Platform::ServiceState* state) override;
  DWORD StartService(const std::wstring& name) override;
  DWORD StopService(const std::wstring& name) override;
  DWORD DependentServices(const std::wstring& name, std::vector<std::wstring>* active) override;

  // The service runs again, as after a start.
  void Restart() {
    running = true;
    stopped_ = false;
  }
  // The recorded calls without the service's.
  std::vector<std::string> PrintCalls() const;

 private:
  bool Fails(const std::string& call, DWORD* error);
  void Record(const std::string& call, const std::vector<std::wstring>& values);

  bool stopped_ = false;
  uint64_t stopAt_ = 0;
};
