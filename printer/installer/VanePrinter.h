// One printer of "Default.xml": its driver kind, names, and the driver files whose sources exist;
// installed as a port monitor, a printer driver and a printer of the print system, and removed again.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "printer/installer/InstallEnvironment.h"
#include "printer/installer/StatusLine.h"
#include "printer/installer/VaneFile.h"

class TiXmlElement;

// A file element's CVaneFile with its folders filled in and `sourceError` telling whether its
// source exists (0); null (said on the status line) for a name that is not a plain file name or
// a target outside the installer's folders.
std::shared_ptr<CVaneFile> MakeVaneFile(const TiXmlElement& element, const TInstallEnvironment& environment,
                                        IStatusLine& status, DWORD* sourceError);

class CVanePrinter {
 public:
  CVanePrinter(const TInstallEnvironment& environment, IStatusLine& status) : environment_(environment), status_(status) {}

  // False (nothing to install) for a kind not above 0, an empty msgrid or no driver file whose
  // source exists.
  bool Load(const TiXmlElement& element);
  bool Install();
  void Uninstall();

  const std::wstring& PrinterName() const { return printerName_; }
  const std::vector<std::shared_ptr<CVaneFile>>& Files() const { return files_; }
  // The files registered with the driver, NUL-separated with a second NUL at the end.
  std::wstring DependentFiles() const;
  // The name of the list's file of that kind, empty when none is.
  std::wstring FileOfType(const wchar_t* type) const;

 private:
  DWORD CopyFiles();
  void DeleteFiles();
  bool AddMonitor();
  DWORD AddDriverAndPrinter();

  const TInstallEnvironment& environment_;
  IStatusLine& status_;
  int kind_ = 0;
  std::wstring msgrid_, driverName_, printerName_, monitorName_, portName_;
  std::vector<std::shared_ptr<CVaneFile>> files_;
};
