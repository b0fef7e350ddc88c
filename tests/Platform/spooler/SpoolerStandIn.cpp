#include "SpoolerStandIn.h"

#include "Platform/kernel/Clock.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/spooler/Winspool.h"
#include "Platform/spooler/Winsvc.h"

bool SpoolerStandIn::Fails(const std::string& call, DWORD* error) {
  const auto found = errors.find(call);
  if (found == errors.end()) return false;
  *error = found->second;
  return true;
}

void SpoolerStandIn::Record(const std::string& call, const std::vector<std::wstring>& values) {
  std::string line = call;
  for (size_t i = 0; i < values.size(); ++i) line += (i ? "|" : " ") + Platform::WideToUtf8(values[i]);
  calls.push_back(line);
}

DWORD SpoolerStandIn::AddMonitor(const Platform::MonitorRecord& monitor) {
  Record("AddMonitor", {monitor.name, monitor.environment, monitor.library});
  DWORD error = 0;
  if (Fails("AddMonitor", &error)) return error;
  return monitors.insert(monitor.name).second ? ERROR_SUCCESS : ERROR_PRINT_MONITOR_ALREADY_INSTALLED;
}

DWORD SpoolerStandIn::ListMonitors(std::vector<Platform::MonitorRecord>* list) {
  Record("EnumMonitors", {});
  for (const std::wstring& name : monitors) list->push_back({name, L"", L""});
  return ERROR_SUCCESS;
}

DWORD SpoolerStandIn::DeleteMonitor(const std::wstring& environment, const std::wstring& name) {
  Record("DeleteMonitor", {environment, name});
  DWORD error = 0;
  if (Fails("DeleteMonitor", &error)) return error;
  return monitors.erase(name) ? ERROR_SUCCESS : ERROR_UNKNOWN_PRINT_MONITOR;
}

DWORD SpoolerStandIn::AddDriver(const Platform::DriverRecord& driver) {
  std::wstring dependentFiles;
  for (const std::wstring& file : driver.dependentFiles) dependentFiles += (dependentFiles.empty() ? L"" : L",") + file;
  Record("AddPrinterDriver", {std::to_wstring(driver.version), driver.name, driver.environment, driver.driverPath,
                              driver.dataFile, driver.configFile, dependentFiles, driver.defaultDataType});
  DWORD error = 0;
  if (Fails("AddPrinterDriver", &error)) return error;
  driverRecords[driver.name] = driver;
  return drivers.insert(driver.name).second ? ERROR_SUCCESS : ERROR_ALREADY_EXISTS;
}

DWORD SpoolerStandIn::DeleteDriver(const std::wstring& environment, const std::wstring& name) {
  Record("DeletePrinterDriver", {environment, name});
  DWORD error = 0;
  if (Fails("DeletePrinterDriver", &error)) return error;
  return drivers.erase(name) ? ERROR_SUCCESS : ERROR_UNKNOWN_PRINTER_DRIVER;
}

DWORD SpoolerStandIn::DriverDirectory(const std::wstring& environment, std::wstring* folder) {
  Record("GetPrinterDriverDirectory", {environment});
  DWORD error = 0;
  if (Fails("GetPrinterDriverDirectory", &error)) return error;
  *folder = driverFolder;
  return ERROR_SUCCESS;
}

DWORD SpoolerStandIn::AddPrinter(const Platform::PrinterRecord& printer) {
  Record("AddPrinter", {printer.name, printer.port, printer.driver, printer.printProcessor, printer.dataType,
                        std::to_wstring(printer.attributes), std::to_wstring(printer.priority)});
  DWORD error = 0;
  if (Fails("AddPrinter", &error)) return error;
  return printers.insert(printer.name).second ? ERROR_SUCCESS : ERROR_ALREADY_EXISTS;
}

DWORD SpoolerStandIn::FindPrinter(const std::wstring& name) {
  Record("OpenPrinter", {name});
  DWORD error = 0;
  if (Fails("OpenPrinter", &error)) return error;
  return printers.count(name) ? ERROR_SUCCESS : ERROR_INVALID_PRINTER_NAME;
}

DWORD SpoolerStandIn::DeletePrinter(const std::wstring& name) {
  Record("DeletePrinter", {name});
  DWORD error = 0;
  if (Fails("DeletePrinter", &error)) return error;
  printers.erase(name);
  return ERROR_SUCCESS;
}

DWORD SpoolerStandIn::QueryService(const std::wstring& name, Platform::ServiceState* state) {
  if (name != L"Spooler" && name != L"spooler") {
    bool known = false;
    for (const std::wstring& dependent : dependents) known = known || dependent == name;
    if (!known) return ERROR_SERVICE_DOES_NOT_EXIST;
    *state = {SERVICE_STOPPED, 0, 0, 0};
    return ERROR_SUCCESS;
  }
  if (stopped_ && stopping) {
    *state = stopping(GetTickCount64() - stopAt_);
    running = state->state != SERVICE_STOPPED;
    return ERROR_SUCCESS;
  }
  *state = {running ? SERVICE_RUNNING : SERVICE_STOPPED, 0, 0, 0};
  return ERROR_SUCCESS;
}

DWORD SpoolerStandIn::StartService(const std::wstring& name) {
  Record("StartService", {name});
  if (running) return ERROR_SERVICE_ALREADY_RUNNING;
  running = true;
  stopped_ = false;
  return ERROR_SUCCESS;
}

DWORD SpoolerStandIn::StopService(const std::wstring& name) {
  Record("StopService", {name});
  if (name != L"Spooler") return ERROR_SUCCESS;
  if (!running) return ERROR_SERVICE_NOT_ACTIVE;
  stopped_ = true;
  stopAt_ = GetTickCount64();
  running = stopping != nullptr;
  return ERROR_SUCCESS;
}

DWORD SpoolerStandIn::DependentServices(const std::wstring&, std::vector<std::wstring>* active) {
  *active = dependents;
  return ERROR_SUCCESS;
}

std::vector<std::string> SpoolerStandIn::PrintCalls() const {
  std::vector<std::string> print;
  for (const std::string& call : calls) {
    if (call.rfind("StartService", 0) != 0 && call.rfind("StopService", 0) != 0) print.push_back(call);
  }
  return print;
}
