// One file that the installer copies or deletes: its name, its kind (the `tp` attribute:
// "printer_gpd" the driver's data file, "monitor_dll" the port monitor's program), and its source
// and target folders, to which the name is joined as it stands.
#pragma once

#include <string>

#include "Platform/kernel/WinTypes.h"
#include "printer/installer/InstallEnvironment.h"

class CVaneFile {
 public:
  CVaneFile(std::wstring name, std::wstring type) : name_(std::move(name)), type_(std::move(type)) {}

  const std::wstring& Name() const { return name_; }
  const std::wstring& Type() const { return type_; }
  std::wstring SourcePath() const { return source_ + name_; }
  std::wstring TargetPath() const { return target_ + name_; }

  // Keeps both folders; 0 when the source file exists, else the system's error.
  DWORD CheckSource(const std::wstring& source, const std::wstring& target);
  // 0 or the system's error; a source that is not there counts as copied. A target folder with
  // "system" in its name goes through the redirection rule of 64-bit Windows.
  DWORD Copy(const TInstallEnvironment& environment) const;
  // 0 or the system's error; a file that is not there counts as deleted.
  DWORD Delete(const TInstallEnvironment& environment) const;

 private:
  DWORD PlainCopy() const;
  DWORD PlainDelete() const;
  bool InSystemFolder() const;

  std::wstring name_;
  std::wstring type_;
  std::wstring source_;
  std::wstring target_;
};
