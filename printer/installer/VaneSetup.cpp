#include "printer/installer/VaneSetup.h"

#include <tinyxml.h>

#include "Common/Paths.h"
#include "Common/TextUtil.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Folders.h"
#include "Platform/kernel/LastError.h"
#include "Platform/kernel/Messages.h"
#include "Platform/kernel/OsVersion.h"
#include "Platform/kernel/SystemInfo.h"
#include "Platform/spooler/Winspool.h"
#include "printer/installer/Spooler.h"
#include "printer/installer/VanePrinter.h"

namespace {

const DWORD kPause = 2000;

std::wstring FolderOf(const TiXmlElement& element) {
  const char* folder = element.Attribute("folder");
  return folder ? LowerText(Platform::Utf8ToWide(folder)) : std::wstring();
}

int CountDrivers(const TiXmlElement* root) {
  int drivers = 0;
  for (const TiXmlElement* e = root ? root->FirstChildElement() : nullptr; e; e = e->NextSiblingElement()) {
    drivers += FolderOf(*e) == L"driver" ? 1 : 0;
  }
  return drivers;
}

std::wstring KnownFolder(int csidl) {
  wchar_t folder[MAX_PATH] = L"";
  return SUCCEEDED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, folder)) ? folder : L"";
}

}  // namespace

std::wstring SystemMessage(DWORD code) {
  wchar_t text[512] = L"";
  DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                                512, nullptr);
  while (length > 0 && (text[length - 1] == L'\r' || text[length - 1] == L'\n')) --length;
  return length ? std::wstring(text, length) : L"error " + std::to_wstring(code);
}

bool CVaneSetup::RunSetupCommand(const std::wstring& commandLine) {
  const std::wstring line = LowerText(commandLine);
  const bool install = line.find(L"-install") != std::wstring::npos;
  const bool uninstall = line.find(L"-uninstall") != std::wstring::npos;
  TiXmlDocument document;
  const std::wstring description = GetModuleDirectory() + L"Default.xml";
  if (!document.LoadFile(Platform::WideToUtf8(description).c_str(), TIXML_ENCODING_UTF8)) return false;
  if (!AnalyzeEnvironment()) return false;
  const int drivers = CountDrivers(document.RootElement());
  steps_ = 1 + drivers * ((install ? 1 : 0) + (uninstall ? 1 : 0));
  done_ = 0;
  Step();
  bool installed = true;
  if (install) installed = InstallPrinters(document.RootElement());
  if (uninstall) UninstallPrinters(document.RootElement());
  StartSpooler();
  status_.ShowProgress(steps_, steps_);
  if (install && !uninstall) status_.ShowStatusLine(L"", installed ? L"VanePrinter is installed." : L"VanePrinter is not installed.");
  if (uninstall) status_.ShowStatusLine(L"", L"VanePrinter is removed.");
  return true;
}

void CVaneSetup::Step() { status_.ShowProgress(++done_, steps_); }

bool CVaneSetup::ShowFolder(const wchar_t* label, const std::wstring& folder) {
  if (folder.empty()) return false;
  status_.ShowStatusLine(label, folder + L"...");
  return true;
}

bool CVaneSetup::AnalyzeEnvironment() {
  StartSpooler();
  SYSTEM_INFO system{};
  GetNativeSystemInfo(&system);
  TInstallEnvironment& e = environment_;
  e.nativeX64 = system.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64;
  e.architecture = e.nativeX64 ? L"x64" : system.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_INTEL ? L"x86" : L"";
  status_.ShowStatusLine(L"Architechture", e.architecture + L"...");
  e.spoolerEnvironment = e.nativeX64 ? L"Windows x64" : L"Windows NT x86";
  status_.ShowStatusLine(L"Environment", e.spoolerEnvironment + L"...");
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof version;
  GetVersionExW(&version);
  e.version = std::to_wstring(version.dwMajorVersion) + L"." + std::to_wstring(version.dwMinorVersion);
  e.versionText = version.dwMajorVersion == 5 ? L"5.x" : version.dwMajorVersion == 6 ? L"6.x" : L"";
  status_.ShowStatusLine(L"Windows Version", e.versionText + L"...");
  e.installerFolder = GetModuleDirectory();
  if (!e.installerFolder.empty()) e.installerFolder.pop_back();
  status_.ShowStatusLine(L"Current Folder", e.installerFolder + L"...");
  SetLastError(0);
  e.systemFolder = Platform::SystemFolder();
  if (!ShowFolder(L"System Folder", e.systemFolder)) {
    if (GetLastError()) status_.ShowStatusLine(L"GetSystemDirectory", SystemMessage(GetLastError()));
    status_.Pause(kPause);
    return false;
  }
  e.windowsFolder = Platform::WindowsFolder();
  if (!ShowFolder(L"Windows Folder", e.windowsFolder)) {
    status_.ShowStatusLine(L"GetWindowsDirectory", SystemMessage(GetLastError()));
    status_.Pause(kPause);
    return false;
  }
  e.documentsFolder = KnownFolder(CSIDL_PERSONAL);
  if (!ShowFolder(L"Personal Folder", e.documentsFolder)) {
    status_.ShowSystemError(L"SHGetSpecialFolderPath-PERSONNAL", ERROR_PATH_NOT_FOUND);
    return false;
  }
  const std::wstring data = KnownFolder(CSIDL_LOCAL_APPDATA);
  e.appDataFolder = data.empty() ? L"" : data + L"/VanePrinter/";
  if (e.appDataFolder.empty() || !CreateFolderPath(e.appDataFolder.c_str()) || !ShowFolder(L"AppData Folder", e.appDataFolder)) {
    status_.ShowSystemError(L"SHGetSpecialFolderPath-APPDATA", ERROR_PATH_NOT_FOUND);
    return false;
  }
  BYTE driver[520] = {};
  DWORD needed = 0;
  if (!GetPrinterDriverDirectoryW(nullptr, &e.spoolerEnvironment[0], 1, driver, sizeof driver, &needed)) {
    status_.ShowSystemError(L"GetPrinterDriverDirectory", GetLastError());
    return false;
  }
  e.driverFolder = reinterpret_cast<const wchar_t*>(driver);
  return ShowFolder(L"Driver Path", e.driverFolder);
}

bool CVaneSetup::InstallPrinters(const TiXmlElement* root) {
  status_.ShowStatusLine(L"", L"Start Install VanePrinter...");
  if (!root) return false;
  status_.ShowStatusLine(L"", L"Analyze VanePrinter Configurations...");
  bool installed = true;
  for (const TiXmlElement* element = root->FirstChildElement(); element; element = element->NextSiblingElement()) {
    const std::wstring folder = FolderOf(*element);
    if (folder == L"common") CopyCommonFiles(*element);
    if (folder != L"driver") continue;
    CVanePrinter printer(environment_, status_);
    if (printer.Load(*element)) {
      status_.ShowStatusLine(L"", L"Uninstall old driver[" + printer.PrinterName() + L"]...");
      printer.Uninstall();
      status_.ShowStatusLine(L"", L"Install new driver[" + printer.PrinterName() + L"] ...");
      installed = printer.Install() && installed;
    }
    Step();
  }
  return installed;
}

void CVaneSetup::UninstallPrinters(const TiXmlElement* root) {
  if (!root) return;
  for (const TiXmlElement* element = root->FirstChildElement(); element; element = element->NextSiblingElement()) {
    if (FolderOf(*element) != L"driver") continue;
    CVanePrinter printer(environment_, status_);
    if (printer.Load(*element)) printer.Uninstall();
    Step();
  }
}

void CVaneSetup::CopyCommonFiles(const TiXmlElement& element) {
  StopSpooler();
  for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
    const char* name = child->Attribute("name");
    if (!name || !*name) continue;
    DWORD missing = 0;
    std::shared_ptr<CVaneFile> file = MakeVaneFile(*child, environment_, status_, &missing);
    if (!file || missing) continue;
    const DWORD result = file->Copy(environment_);
    if (result == 0) {
      status_.ShowStatusLine(L"Copy Common File", file->Name());
      continue;
    }
    status_.ShowStatusLine(L"Copy Common File Failed!(" + file->Name() + L")", SystemMessage(result));
    status_.Pause(kPause);
  }
}
