// The installer's work, on the first tick of its dialog: "Default.xml" of the installer's own
// folder read, the environment analysed, the printers it describes installed and/or removed.
#pragma once

#include <string>

#include "printer/installer/InstallEnvironment.h"
#include "printer/installer/StatusLine.h"

class TiXmlElement;

class CVaneSetup {
 public:
  explicit CVaneSetup(IStatusLine& status) : status_(status) {}

  // What the command line asks (lower-cased: "-install", "-uninstall" or both, installation
  // first); false when nothing was done for want of a description or an environment.
  bool RunSetupCommand(const std::wstring& commandLine);
  bool AnalyzeEnvironment();
  bool InstallPrinters(const TiXmlElement* root);
  void UninstallPrinters(const TiXmlElement* root);
  void CopyCommonFiles(const TiXmlElement& element);
  const TInstallEnvironment& Environment() const { return environment_; }

 private:
  bool ShowFolder(const wchar_t* label, const std::wstring& folder);
  void Step();

  IStatusLine& status_;
  TInstallEnvironment environment_;
  int steps_ = 0;
  int done_ = 0;
};
