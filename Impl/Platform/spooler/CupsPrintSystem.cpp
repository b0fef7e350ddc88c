#include "Platform/spooler/CupsPrintSystem.h"

#include <cups/cups.h>
#include <sys/stat.h>

#include <cwctype>

#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Files.h"
#include "Platform/kernel/Folders.h"
#include "Platform/spooler/SpoolerRecords.h"
#include "Platform/spooler/Winspool.h"

namespace Platform {
namespace {

const DWORD kServerUnavailable = 1722;  // the print system does not answer

bool SameText(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::towlower(a[i]) != std::towlower(b[i])) return false;
  }
  return true;
}

bool IsFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

DWORD ErrorOf(ipp_status_t status) {
  if (status <= IPP_STATUS_OK_EVENTS_COMPLETE) return ERROR_SUCCESS;
  if (status == IPP_STATUS_ERROR_NOT_FOUND) return ERROR_INVALID_PRINTER_NAME;
  if (status == IPP_STATUS_ERROR_FORBIDDEN || status == IPP_STATUS_ERROR_NOT_AUTHORIZED ||
      status == IPP_STATUS_ERROR_NOT_AUTHENTICATED) {
    return ERROR_ACCESS_DENIED;
  }
  if (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || status == IPP_STATUS_ERROR_INTERNAL) return kServerUnavailable;
  return ERROR_INVALID_PARAMETER;
}

ipp_t* QueueRequest(ipp_op_t operation, const std::string& queue) {
  ipp_t* request = ippNewRequest(operation);
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s", queue.c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  return request;
}

// Sends the request (with the file, when one is named) and answers its status as an error. Each
// request has a connection of its own: the server may have been restarted since the last one.
DWORD Send(ipp_t* request, const char* resource, const std::string& file = std::string()) {
  http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr);
  if (!http) {
    ippDelete(request);
    return kServerUnavailable;
  }
  ipp_t* response = cupsDoFileRequest(http, request, resource, file.empty() ? nullptr : file.c_str());
  ippDelete(response);
  const DWORD error = ErrorOf(cupsLastError());
  httpClose(http);
  return error;
}

// The device of a queue whose port is "<NAME>:": the backend "<name>" of an installed monitor,
// with the folder its program came from, so that it finds the program it runs.
std::wstring SchemeOf(const std::wstring& port) {
  return !port.empty() && port.back() == L':' ? port.substr(0, port.size() - 1) : port;
}

bool DeviceFor(const std::wstring& port, std::string* device) {
  for (const Spooler::InstalledMonitor& installed : Spooler::Monitors()) {
    if (!SameText(installed.backend, SchemeOf(port))) continue;
    char uri[HTTP_MAX_URI];
    httpAssembleURI(HTTP_URI_CODING_ALL, uri, sizeof uri, WideToUtf8(installed.backend).c_str(), nullptr, "", 0,
                    WideToUtf8(installed.folder).c_str());
    *device = uri;
    return true;
  }
  return false;
}

// Where the monitor's program is: the calling program's folder, then the system folder.
std::wstring FindLibrary(const std::wstring& library) {
  for (const std::wstring& folder : {ModuleFolder(), SystemFolder() + L"/"}) {
    if (!folder.empty() && IsFile(folder + library)) return folder;
  }
  return std::wstring();
}

}  // namespace

std::string CupsQueueName(const std::wstring& printer) {
  std::string queue;
  for (wchar_t c : printer) {
    const bool kept = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'.' ||
                      c == L'-' || c == L'_';
    queue += kept ? static_cast<char>(c) : '_';
  }
  return queue.substr(0, 127);
}

std::wstring BackendOf(const std::wstring& library) {
  std::wstring name = library.substr(library.find_last_of(L"/\\") == std::wstring::npos ? 0
                                                                                          : library.find_last_of(L"/\\") + 1);
  for (const wchar_t* ending : {L".dll", L".so"}) {
    const size_t n = wcslen(ending);
    if (name.size() > n && SameText(name.substr(name.size() - n), ending)) name.resize(name.size() - n);
  }
  for (wchar_t& c : name) c = static_cast<wchar_t>(std::towlower(c));
  return name;
}

std::wstring CupsBackendFolder() {
  std::string folder = GetEnv("TESSEL_CUPS_SERVERBIN");
  if (folder.empty()) folder = "/usr/lib/cups";
  return Utf8ToWide(folder) + L"/backend";
}

DWORD CupsPrintSystem::AddMonitor(const MonitorRecord& monitor) {
  if (!Spooler::IsRecordName(monitor.name)) return ERROR_INVALID_PARAMETER;
  Spooler::InstalledMonitor installed;
  if (Spooler::ReadMonitor(monitor.name, &installed)) return ERROR_PRINT_MONITOR_ALREADY_INSTALLED;
  const std::wstring backend = BackendOf(monitor.library);
  const std::wstring folder = FindLibrary(monitor.library);
  if (backend.empty() || folder.empty()) return ERROR_MOD_NOT_FOUND;
  // The spooler runs a backend that only its owner may change as that owner, which lets it hand
  // the job to the program of the job's user.
  const std::wstring target = CupsBackendFolder() + L"/" + backend;
  if (!CopyFileW((folder + monitor.library).c_str(), target.c_str(), FALSE)) return GetLastError();
  chmod(WideToUtf8(target).c_str(), 0700);
  installed = {monitor, backend, folder};
  return Spooler::WriteMonitor(installed) ? ERROR_SUCCESS : GetLastError();
}

DWORD CupsPrintSystem::ListMonitors(std::vector<MonitorRecord>* monitors) {
  monitors->clear();
  for (const Spooler::InstalledMonitor& installed : Spooler::Monitors()) monitors->push_back(installed.monitor);
  return ERROR_SUCCESS;
}

DWORD CupsPrintSystem::DeleteMonitor(const std::wstring&, const std::wstring& name) {
  Spooler::InstalledMonitor installed;
  if (!Spooler::ReadMonitor(name, &installed)) return ERROR_UNKNOWN_PRINT_MONITOR;
  for (const PrinterRecord& printer : Spooler::Printers()) {
    if (SameText(SchemeOf(printer.port), installed.backend)) return ERROR_PRINT_MONITOR_IN_USE;
  }
  DeleteFileW((CupsBackendFolder() + L"/" + installed.backend).c_str());
  Spooler::RemoveMonitor(name);
  return ERROR_SUCCESS;
}

DWORD CupsPrintSystem::AddDriver(const DriverRecord& driver) {
  if (!Spooler::IsRecordName(driver.name) || !Spooler::IsRecordName(driver.environment)) return ERROR_INVALID_PARAMETER;
  if (driver.dataFile.empty() || driver.dataFile.find_first_of(L"/\\") != std::wstring::npos) {
    return ERROR_INVALID_PARAMETER;
  }
  DriverRecord existing;
  if (Spooler::ReadDriver(driver.environment, driver.name, &existing)) return ERROR_ALREADY_EXISTS;
  std::wstring folder;
  const DWORD error = DriverDirectory(driver.environment, &folder);
  if (error != ERROR_SUCCESS) return error;
  if (!IsFile(folder + L"/" + driver.dataFile)) return ERROR_FILE_NOT_FOUND;
  return Spooler::WriteDriver(driver) ? ERROR_SUCCESS : GetLastError();
}

DWORD CupsPrintSystem::DeleteDriver(const std::wstring& environment, const std::wstring& name) {
  DriverRecord existing;
  if (!Spooler::ReadDriver(environment, name, &existing)) return ERROR_UNKNOWN_PRINTER_DRIVER;
  for (const PrinterRecord& printer : Spooler::Printers()) {
    if (printer.driver == name) return ERROR_PRINTER_DRIVER_IN_USE;
  }
  Spooler::RemoveDriver(environment, name);
  return ERROR_SUCCESS;
}

DWORD CupsPrintSystem::DriverDirectory(const std::wstring& environment, std::wstring* folder) {
  if (!Spooler::IsRecordName(environment) || environment.find_first_of(L"/\\") != std::wstring::npos ||
      environment == L"." || environment == L"..") {
    return ERROR_INVALID_PARAMETER;
  }
  const std::wstring drivers = Spooler::Folder() + L"/drivers";
  *folder = drivers + L"/" + environment;
  mkdir(WideToUtf8(drivers).c_str(), 0755);
  mkdir(WideToUtf8(*folder).c_str(), 0755);
  return GetFileAttributesW(folder->c_str()) == INVALID_FILE_ATTRIBUTES ? ERROR_PATH_NOT_FOUND : ERROR_SUCCESS;
}

DWORD CupsPrintSystem::AddPrinter(const PrinterRecord& printer) {
  if (!Spooler::IsRecordName(printer.name)) return ERROR_INVALID_PRINTER_NAME;
  if (FindPrinter(printer.name) == ERROR_SUCCESS) return ERROR_ALREADY_EXISTS;
  DriverRecord driver;
  bool found = false;
  for (const wchar_t* environment : {L"Windows x64", L"Windows NT x86"}) {
    found = found || Spooler::ReadDriver(environment, printer.driver, &driver);
  }
  if (!found) return ERROR_UNKNOWN_PRINTER_DRIVER;
  std::string device;
  if (!DeviceFor(printer.port, &device)) return ERROR_UNKNOWN_PORT;
  std::wstring folder;
  DriverDirectory(driver.environment, &folder);
  ipp_t* request = QueueRequest(IPP_OP_CUPS_ADD_MODIFY_PRINTER, CupsQueueName(printer.name));
  ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_URI, "device-uri", nullptr, device.c_str());
  ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_TEXT, "printer-info", nullptr, WideToUtf8(printer.name).c_str());
  ippAddInteger(request, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
  ippAddBoolean(request, IPP_TAG_PRINTER, "printer-is-accepting-jobs", 1);
  const DWORD error = Send(request, "/admin/", WideToUtf8(folder + L"/" + driver.dataFile));
  if (error != ERROR_SUCCESS) return error;
  return Spooler::WritePrinter(printer) ? ERROR_SUCCESS : GetLastError();
}

DWORD CupsPrintSystem::FindPrinter(const std::wstring& name) {
  ipp_t* request = QueueRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, CupsQueueName(name));
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
  return Send(request, "/");
}

DWORD CupsPrintSystem::DeletePrinter(const std::wstring& name) {
  const DWORD error = Send(QueueRequest(IPP_OP_CUPS_DELETE_PRINTER, CupsQueueName(name)), "/admin/");
  if (error == ERROR_SUCCESS || error == ERROR_INVALID_PRINTER_NAME) Spooler::RemovePrinter(name);
  return error;
}

std::shared_ptr<PrintSystem>& InstalledPrintSystem() {
  static std::shared_ptr<PrintSystem> installed;
  return installed;
}

PrintSystem& GetPrintSystem() {
  static CupsPrintSystem cups;
  const std::shared_ptr<PrintSystem>& installed = InstalledPrintSystem();
  return installed ? *installed : cups;
}

void SetPrintSystem(std::shared_ptr<PrintSystem> system) { InstalledPrintSystem() = std::move(system); }

}  // namespace Platform
