#include "Platform/spooler/Winspool.h"

#include <cstring>
#include <string>
#include <vector>

#include "Platform/kernel/Handles.h"
#include "Platform/spooler/PrintSystem.h"

namespace {

class PrinterObject : public Platform::KernelObject {
 public:
  explicit PrinterObject(std::wstring name) : name(std::move(name)) {}
  std::wstring name;
};

std::wstring Text(LPCWSTR text) { return text ? std::wstring(text) : std::wstring(); }

BOOL Result(DWORD error) {
  SetLastError(error);
  return error == ERROR_SUCCESS ? TRUE : FALSE;
}

// A NUL-separated list ended by a second NUL.
std::vector<std::wstring> TextList(LPCWSTR list) {
  std::vector<std::wstring> texts;
  for (const wchar_t* p = list; p && *p; p += wcslen(p) + 1) texts.emplace_back(p);
  return texts;
}

// Copies `text` with its NUL into `buffer` of `size` bytes; false when it does not fit.
bool CopyText(const std::wstring& text, LPBYTE buffer, DWORD size, LPDWORD needed) {
  const DWORD bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
  if (needed) *needed = bytes;
  if (!buffer || size < bytes) return false;
  std::memcpy(buffer, text.c_str(), bytes);
  return true;
}

}  // namespace

BOOL AddMonitorW(LPWSTR, DWORD level, LPBYTE monitor) {
  if (level != 2 || !monitor) return Result(ERROR_INVALID_PARAMETER);
  const auto* info = reinterpret_cast<const MONITOR_INFO_2W*>(monitor);
  return Result(Platform::GetPrintSystem().AddMonitor({Text(info->pName), Text(info->pEnvironment),
                                                       Text(info->pDLLName)}));
}

BOOL EnumMonitorsW(LPWSTR, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed, LPDWORD returned) {
  if ((level != 1 && level != 2) || !needed || !returned) return Result(ERROR_INVALID_PARAMETER);
  std::vector<Platform::MonitorRecord> monitors;
  const DWORD error = Platform::GetPrintSystem().ListMonitors(&monitors);
  if (error != ERROR_SUCCESS) return Result(error);
  const size_t entry = level == 1 ? sizeof(MONITOR_INFO_1W) : sizeof(MONITOR_INFO_2W);
  size_t bytes = entry * monitors.size();
  for (const auto& m : monitors) {
    bytes += (m.name.size() + 1) * sizeof(wchar_t);
    if (level == 2) bytes += (m.environment.size() + m.library.size() + 2) * sizeof(wchar_t);
  }
  *needed = static_cast<DWORD>(bytes);
  *returned = 0;
  if (!buffer || size < bytes) return Result(ERROR_INSUFFICIENT_BUFFER);
  auto* texts = reinterpret_cast<wchar_t*>(buffer + entry * monitors.size());
  const auto put = [&texts](const std::wstring& text) {
    wchar_t* at = texts;
    std::wmemcpy(at, text.c_str(), text.size() + 1);
    texts += text.size() + 1;
    return at;
  };
  for (size_t i = 0; i < monitors.size(); ++i) {
    if (level == 1) {
      reinterpret_cast<MONITOR_INFO_1W*>(buffer)[i].pName = put(monitors[i].name);
      continue;
    }
    MONITOR_INFO_2W& info = reinterpret_cast<MONITOR_INFO_2W*>(buffer)[i];
    info.pName = put(monitors[i].name);
    info.pEnvironment = put(monitors[i].environment);
    info.pDLLName = put(monitors[i].library);
  }
  *returned = static_cast<DWORD>(monitors.size());
  return Result(ERROR_SUCCESS);
}

BOOL DeleteMonitorW(LPWSTR, LPWSTR environment, LPWSTR name) {
  return Result(Platform::GetPrintSystem().DeleteMonitor(Text(environment), Text(name)));
}

BOOL AddPrinterDriverW(LPWSTR, DWORD level, LPBYTE driver) {
  if (level != 3 || !driver) return Result(ERROR_INVALID_PARAMETER);
  const auto* info = reinterpret_cast<const DRIVER_INFO_3W*>(driver);
  Platform::DriverRecord record;
  record.version = info->cVersion;
  record.name = Text(info->pName);
  record.environment = Text(info->pEnvironment);
  record.driverPath = Text(info->pDriverPath);
  record.dataFile = Text(info->pDataFile);
  record.configFile = Text(info->pConfigFile);
  record.helpFile = Text(info->pHelpFile);
  record.dependentFiles = TextList(info->pDependentFiles);
  record.monitorName = Text(info->pMonitorName);
  record.defaultDataType = Text(info->pDefaultDataType);
  return Result(Platform::GetPrintSystem().AddDriver(record));
}

BOOL DeletePrinterDriverW(LPWSTR, LPWSTR environment, LPWSTR name) {
  return Result(Platform::GetPrintSystem().DeleteDriver(Text(environment), Text(name)));
}

BOOL GetPrinterDriverDirectoryW(LPWSTR, LPWSTR environment, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed) {
  if (level != 1) return Result(ERROR_INVALID_PARAMETER);
  std::wstring folder;
  const DWORD error = Platform::GetPrintSystem().DriverDirectory(Text(environment), &folder);
  if (error != ERROR_SUCCESS) return Result(error);
  return Result(CopyText(folder, buffer, size, needed) ? ERROR_SUCCESS : ERROR_INSUFFICIENT_BUFFER);
}

HANDLE AddPrinterW(LPWSTR, DWORD level, LPBYTE printer) {
  if (level != 2 || !printer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(printer);
  Platform::PrinterRecord record{Text(info->pPrinterName), Text(info->pPortName), Text(info->pDriverName),
                                 Text(info->pPrintProcessor), Text(info->pDatatype), info->Attributes,
                                 info->Priority};
  if (!Result(Platform::GetPrintSystem().AddPrinter(record))) return nullptr;
  return Platform::RegisterHandle(std::make_shared<PrinterObject>(record.name));
}

BOOL OpenPrinterW(LPWSTR name, HANDLE* printer, PRINTER_DEFAULTSW*) {
  if (!printer) return Result(ERROR_INVALID_PARAMETER);
  *printer = nullptr;
  const DWORD error = Platform::GetPrintSystem().FindPrinter(Text(name));
  if (error != ERROR_SUCCESS) return Result(error);
  *printer = Platform::RegisterHandle(std::make_shared<PrinterObject>(Text(name)));
  return Result(ERROR_SUCCESS);
}

BOOL DeletePrinter(HANDLE printer) {
  const auto object = Platform::LookupHandleAs<PrinterObject>(printer);
  if (!object) return Result(ERROR_INVALID_HANDLE);
  return Result(Platform::GetPrintSystem().DeletePrinter(object->name));
}

BOOL ClosePrinter(HANDLE printer) {
  if (!Platform::LookupHandleAs<PrinterObject>(printer)) return Result(ERROR_INVALID_HANDLE);
  return CloseHandle(printer);
}
