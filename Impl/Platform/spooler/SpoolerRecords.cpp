#include "Platform/spooler/SpoolerRecords.h"

#include <sys/stat.h>

#include <cstdio>

#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Folders.h"
#include "Platform/kernel/PrivateProfile.h"

namespace Platform {
namespace Spooler {
namespace {

const DWORD kLongest = 4096;

std::wstring File() { return Folder() + L"/spooler.ini"; }

std::wstring Read(const std::wstring& section, const wchar_t* key) {
  std::wstring buffer(kLongest, L'\0');
  const DWORD length = GetPrivateProfileStringW(section.c_str(), key, L"", &buffer[0], kLongest, File().c_str());
  buffer.resize(length);
  return buffer;
}

bool Write(const std::wstring& section, const wchar_t* key, const std::wstring& value) {
  return WritePrivateProfileStringW(section.c_str(), key, value.c_str(), File().c_str()) != FALSE;
}

void Remove(const std::wstring& section) { WritePrivateProfileStringW(section.c_str(), nullptr, nullptr, File().c_str()); }

// The names after "[<kind>:" of every section of that kind.
std::vector<std::wstring> Sections(const std::wstring& kind) {
  std::vector<std::wstring> names;
  const std::wstring prefix = L"[" + kind + L":";
  FILE* file = fopen(WideToUtf8(File()).c_str(), "r");
  if (!file) return names;
  char line[4096];
  while (fgets(line, sizeof line, file)) {
    const std::wstring wide = Utf8ToWide(line);
    if (wide.compare(0, prefix.size(), prefix) != 0) continue;
    const size_t close = wide.rfind(L']');
    if (close != std::wstring::npos && close > prefix.size()) names.push_back(wide.substr(prefix.size(), close - prefix.size()));
  }
  fclose(file);
  return names;
}

std::wstring Joined(const std::vector<std::wstring>& texts) {
  std::wstring joined;
  for (const std::wstring& text : texts) joined += (joined.empty() ? L"" : L"|") + text;
  return joined;
}

std::vector<std::wstring> Split(const std::wstring& joined) {
  std::vector<std::wstring> texts;
  for (size_t start = 0; start < joined.size();) {
    const size_t bar = joined.find(L'|', start);
    const size_t end = bar == std::wstring::npos ? joined.size() : bar;
    texts.push_back(joined.substr(start, end - start));
    start = end + 1;
  }
  return texts;
}

std::wstring DriverSection(const std::wstring& environment, const std::wstring& name) {
  return L"Driver:" + environment + L"|" + name;
}

}  // namespace

std::wstring Folder() {
  std::string folder = GetEnv("TESSEL_SPOOLER_DIR");
  if (folder.empty()) folder = "/var/lib/tessel/spooler";
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  for (size_t i = 1; i <= folder.size(); ++i) {
    if (i == folder.size() || folder[i] == '/') mkdir(folder.substr(0, i).c_str(), 0755);
  }
  return Utf8ToWide(folder);
}

bool IsRecordName(const std::wstring& name) {
  return !name.empty() && name.find_first_of(L"\r\n[]|") == std::wstring::npos;
}

bool ReadMonitor(const std::wstring& name, InstalledMonitor* monitor) {
  const std::wstring section = L"Monitor:" + name;
  monitor->backend = Read(section, L"Backend");
  if (monitor->backend.empty()) return false;
  monitor->monitor = {name, Read(section, L"Environment"), Read(section, L"Library")};
  monitor->folder = Read(section, L"Folder");
  return true;
}

std::vector<InstalledMonitor> Monitors() {
  std::vector<InstalledMonitor> monitors;
  for (const std::wstring& name : Sections(L"Monitor")) {
    InstalledMonitor monitor;
    if (ReadMonitor(name, &monitor)) monitors.push_back(monitor);
  }
  return monitors;
}

bool WriteMonitor(const InstalledMonitor& monitor) {
  const std::wstring section = L"Monitor:" + monitor.monitor.name;
  return Write(section, L"Environment", monitor.monitor.environment) &&
         Write(section, L"Library", monitor.monitor.library) && Write(section, L"Folder", monitor.folder) &&
         Write(section, L"Backend", monitor.backend);
}

void RemoveMonitor(const std::wstring& name) { Remove(L"Monitor:" + name); }

bool ReadDriver(const std::wstring& environment, const std::wstring& name, DriverRecord* driver) {
  const std::wstring section = DriverSection(environment, name);
  driver->dataFile = Read(section, L"DataFile");
  if (driver->dataFile.empty()) return false;
  driver->name = name;
  driver->environment = environment;
  driver->version = static_cast<DWORD>(std::wcstoul(Read(section, L"Version").c_str(), nullptr, 10));
  driver->driverPath = Read(section, L"DriverPath");
  driver->configFile = Read(section, L"ConfigFile");
  driver->dependentFiles = Split(Read(section, L"DependentFiles"));
  driver->defaultDataType = Read(section, L"DefaultDataType");
  return true;
}

bool WriteDriver(const DriverRecord& driver) {
  const std::wstring section = DriverSection(driver.environment, driver.name);
  return Write(section, L"Version", std::to_wstring(driver.version)) &&
         Write(section, L"DriverPath", driver.driverPath) && Write(section, L"ConfigFile", driver.configFile) &&
         Write(section, L"DependentFiles", Joined(driver.dependentFiles)) &&
         Write(section, L"DefaultDataType", driver.defaultDataType) && Write(section, L"DataFile", driver.dataFile);
}

void RemoveDriver(const std::wstring& environment, const std::wstring& name) {
  Remove(DriverSection(environment, name));
}

std::vector<PrinterRecord> Printers() {
  std::vector<PrinterRecord> printers;
  for (const std::wstring& name : Sections(L"Printer")) {
    const std::wstring section = L"Printer:" + name;
    PrinterRecord printer;
    printer.name = name;
    printer.port = Read(section, L"Port");
    printer.driver = Read(section, L"Driver");
    printers.push_back(printer);
  }
  return printers;
}

bool WritePrinter(const PrinterRecord& printer) {
  const std::wstring section = L"Printer:" + printer.name;
  return Write(section, L"Port", printer.port) && Write(section, L"Driver", printer.driver);
}

void RemovePrinter(const std::wstring& name) { Remove(L"Printer:" + name); }

}  // namespace Spooler
}  // namespace Platform
