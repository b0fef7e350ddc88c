// Inside the spooler: what the print system knows beyond CUPS's own queues, kept in
// "<spooler folder>/spooler.ini": the installed monitors (with the backend each became and the
// folder its program came from), the drivers and the printers this layer added.
#pragma once

#include <string>
#include <vector>

#include "Platform/spooler/PrintSystem.h"

namespace Platform {
namespace Spooler {

// TESSEL_SPOOLER_DIR, else /var/lib/tessel/spooler; made when missing; no trailing '/'.
std::wstring Folder();

struct InstalledMonitor {
  MonitorRecord monitor;
  std::wstring backend;  // the backend's scheme
  std::wstring folder;   // where its program came from, with a trailing '/'
};

bool ReadMonitor(const std::wstring& name, InstalledMonitor* monitor);
std::vector<InstalledMonitor> Monitors();
bool WriteMonitor(const InstalledMonitor& monitor);
void RemoveMonitor(const std::wstring& name);

bool ReadDriver(const std::wstring& environment, const std::wstring& name, DriverRecord* driver);
bool WriteDriver(const DriverRecord& driver);
void RemoveDriver(const std::wstring& environment, const std::wstring& name);

std::vector<PrinterRecord> Printers();
bool WritePrinter(const PrinterRecord& printer);
void RemovePrinter(const std::wstring& name);

// Whether a name can be a record's: no line break and no brackets.
bool IsRecordName(const std::wstring& name);

}  // namespace Spooler
}  // namespace Platform
