// What the installer knows of the machine it installs on, fixed once by the environment analysis,
// and the path macros of "Default.xml" that it fills in.
#pragma once

#include <string>

struct TInstallEnvironment {
  std::wstring architecture;        // "x64", "x86" or empty
  std::wstring spoolerEnvironment;  // "Windows x64" or "Windows NT x86"
  std::wstring versionText;         // "5.x", "6.x" or empty
  std::wstring version;             // "<major>.<minor>"
  bool nativeX64 = false;
  std::wstring installerFolder;     // without a final separator
  std::wstring systemFolder;
  std::wstring windowsFolder;
  std::wstring documentsFolder;
  std::wstring appDataFolder;       // <local application data>/VanePrinter/
  std::wstring driverFolder;
};

// %PATH%, %ARCH% and %VER% in a source folder; %SYSTEM%, %DRIVER%, %WINDOWS%, %DOCUMENTS% and
// %APPDATA% in a target folder; every occurrence, letter case as written.
std::wstring ReplaceMacros(const std::wstring& text, const TInstallEnvironment& environment, bool source);
// Whether a file name of "Default.xml" is a plain name: no separator, not "." or "..".
bool IsPlainFileName(const std::wstring& name);
// Whether the target folder lies inside the driver, the system or the application-data folder.
bool IsInstallTarget(const std::wstring& folder, const TInstallEnvironment& environment);
