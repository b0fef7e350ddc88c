#include "printer/installer/VanePrinter.h"

#include <tinyxml.h>

#include "Platform/kernel/CodePages.h"
#include "Platform/spooler/Winspool.h"
#include "printer/installer/Spooler.h"

namespace {

const DWORD kPause = 2000;

std::wstring Attribute(const TiXmlElement& element, const char* name) {
  const char* value = element.Attribute(name);
  return value ? Platform::Utf8ToWide(value) : std::wstring();
}

bool AlreadyThere(DWORD error) { return error == ERROR_ALREADY_EXISTS || error == ERROR_PRINT_MONITOR_ALREADY_INSTALLED; }

wchar_t* Text(std::wstring& text) { return text.empty() ? nullptr : &text[0]; }

}  // namespace

std::shared_ptr<CVaneFile> MakeVaneFile(const TiXmlElement& element, const TInstallEnvironment& environment,
                                        IStatusLine& status, DWORD* sourceError) {
  const std::wstring name = Attribute(element, "name");
  if (!IsPlainFileName(name)) {
    status.ShowStatusLine(L"Refused File Name", name);
    return nullptr;
  }
  const std::wstring target = ReplaceMacros(Attribute(element, "dst"), environment, false);
  if (!IsInstallTarget(target, environment)) {
    status.ShowStatusLine(L"Refused Target Folder", target);
    return nullptr;
  }
  auto file = std::make_shared<CVaneFile>(name, Attribute(element, "tp"));
  *sourceError = file->CheckSource(ReplaceMacros(Attribute(element, "src"), environment, true), target);
  return file;
}

bool CVanePrinter::Load(const TiXmlElement& element) {
  kind_ = 0;
  element.QueryIntAttribute("tp", &kind_);
  if (kind_ <= 0) return false;
  status_.ShowStatusLine(L"Printer Info Initialize ", L"");
  msgrid_ = Attribute(element, "msgrid");
  if (msgrid_.empty()) return false;
  const struct {
    const char* attribute;
    const wchar_t* label;
    std::wstring* value;
  } names[] = {{"driver-name", L"Driver Name", &driverName_},
               {"printer-name", L"Printer Name", &printerName_},
               {"monitor-name", L"Monitor Name", &monitorName_},
               {"port-name", L"Port Name", &portName_}};
  for (const auto& n : names) {
    *n.value = Attribute(element, n.attribute);
    status_.ShowStatusLine(n.label, *n.value + L"...");
  }
  files_.clear();
  for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
    if (Attribute(*child, "name").empty()) continue;
    DWORD missing = 0;
    std::shared_ptr<CVaneFile> file = MakeVaneFile(*child, environment_, status_, &missing);
    if (!file || missing) continue;
    files_.push_back(file);
    status_.ShowStatusLine(L"Reload Driver File", file->Name());
  }
  return !files_.empty();
}

std::wstring CVanePrinter::DependentFiles() const {
  const wchar_t* const kThird[] = {L"unires.dll", L"stdNames.gpd", L"svane150.gpd", L"svanepntui.ini", L"svanepntui.DLL"};
  const wchar_t* const kOther[] = {L"unires.dll", L"stdNames.gpd", L"vane150.gpd", L"vanepntui.ini", L"vanepntui.DLL"};
  std::wstring list;
  for (const wchar_t* name : kind_ == 3 ? kThird : kOther) list += std::wstring(name) + L'\0';
  return list + L'\0';
}

std::wstring CVanePrinter::FileOfType(const wchar_t* type) const {
  for (const auto& file : files_) {
    if (file->Type() == type) return file->Name();
  }
  return std::wstring();
}

DWORD CVanePrinter::CopyFiles() {
  StopSpooler();
  DWORD result = 0;
  for (const auto& file : files_) {
    result = file->Copy(environment_);
    if (result == 0) {
      status_.ShowStatusLine(L"Copy Driver File", file->Name());
      continue;
    }
    status_.ShowStatusLine(L"Copy Driver File", L"Failed!" + file->Name());
    status_.ShowStatusLine(L"Copy Driver File", SystemMessage(result));
    status_.Pause(kPause);
  }
  return result;
}

void CVanePrinter::DeleteFiles() {
  StopSpooler();
  for (const auto& file : files_) {
    const DWORD result = file->Delete(environment_);
    if (result == 0) {
      status_.ShowStatusLine(L"Delete Driver File", file->Name());
      continue;
    }
    status_.ShowStatusLine(L"Delete Driver File", L"Failed!" + file->Name());
    status_.ShowStatusLine(L"Delete Driver File", SystemMessage(result));
    status_.Pause(kPause);
  }
}

bool CVanePrinter::AddMonitor() {
  std::wstring name = monitorName_, environment = environment_.spoolerEnvironment, library = FileOfType(L"monitor_dll");
  MONITOR_INFO_2W monitor{Text(name), Text(environment), &library[0]};
  if (AddMonitorW(nullptr, 2, reinterpret_cast<LPBYTE>(&monitor)) || AlreadyThere(GetLastError())) return true;
  status_.ShowStatusLine(L"AddVaneMonitor", SystemMessage(GetLastError()));
  status_.Pause(kPause);
  return false;
}

// 0, or the error of the driver or the printer that could not be added.
DWORD CVanePrinter::AddDriverAndPrinter() {
  std::wstring name = driverName_, environment = environment_.spoolerEnvironment, driverFile = L"UNIDRV.DLL";
  std::wstring dataFile = FileOfType(L"printer_gpd"), configFile = L"UNIDRVUI.DLL", raw = L"RAW";
  std::wstring dependents = DependentFiles();
  DRIVER_INFO_3W driver{3, Text(name), Text(environment), Text(driverFile), &dataFile[0], Text(configFile), nullptr,
                        &dependents[0], nullptr, Text(raw)};
  if (!AddPrinterDriverW(nullptr, 3, reinterpret_cast<LPBYTE>(&driver)) && !AlreadyThere(GetLastError())) {
    return GetLastError();
  }
  std::wstring printerName = printerName_, port = portName_, processor = L"winprint";
  PRINTER_INFO_2W printer{};
  printer.pPrinterName = Text(printerName);
  printer.pPortName = Text(port);
  printer.pDriverName = Text(name);
  printer.pPrintProcessor = Text(processor);
  printer.pDatatype = Text(raw);
  printer.Attributes = PRINTER_ATTRIBUTE_LOCAL;
  printer.Priority = 1;
  HANDLE added = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&printer));
  if (!added) return AlreadyThere(GetLastError()) ? 0 : GetLastError();
  ClosePrinter(added);
  return 0;
}

bool CVanePrinter::Install() {
  const DWORD copied = CopyFiles();
  if (copied != 0) {
    status_.ShowStatusLine(L"AddDriverFiles", SystemMessage(copied));
    status_.Pause(kPause);
    StartSpooler();
    return false;
  }
  StartSpooler();
  if (!AddMonitor()) return false;
  const DWORD error = AddDriverAndPrinter();
  if (error == 0) return true;
  status_.ShowSystemError(L"AddVanePrinterDriver", error);
  return false;
}

void CVanePrinter::Uninstall() {
  StartSpooler();
  std::wstring name = printerName_;
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  HANDLE printer = nullptr;
  if (OpenPrinterW(Text(name), &printer, &defaults)) {
    DeletePrinter(printer);
    ClosePrinter(printer);
  } else if (GetLastError() != ERROR_INVALID_PRINTER_NAME) {
    status_.ShowStatusLine(L"DeleteVanePrinter", SystemMessage(GetLastError()));
    status_.Pause(kPause);
  }
  std::wstring environment = environment_.spoolerEnvironment, driver = driverName_, monitor = monitorName_;
  if (!DeletePrinterDriverW(nullptr, Text(environment), Text(driver)) && GetLastError() != ERROR_UNKNOWN_PRINTER_DRIVER) {
    status_.ShowStatusLine(L"DeleteVanePrinterDriver", SystemMessage(GetLastError()));
    status_.Pause(kPause);
  }
  if (MonitorInstalled(monitor) && !DeleteMonitorW(nullptr, Text(environment), Text(monitor))) {
    status_.ShowStatusLine(L"DeleteVaneMonitor", SystemMessage(GetLastError()));
    status_.Pause(kPause);
  }
  DeleteFiles();
}
