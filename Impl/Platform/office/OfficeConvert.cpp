#include "Platform/office/OfficeConvert.h"

#include <cstdio>
#include <vector>

#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Debug.h"
#include "Platform/office/Office.h"
#include "Platform/office/OfficeProcesses.h"

namespace Platform {
namespace office {
namespace {

// The profile is named to the office as a file address.
std::wstring FileUrl(const std::wstring& path) {
  static const char kKept[] = "-._~/";
  std::string url = "file://";
  for (unsigned char c : WideToUtf8(path)) {
    if (isalnum(c) || (c < 0x80 && std::string(kKept).find(static_cast<char>(c)) != std::string::npos)) {
      url += static_cast<char>(c);
    } else {
      char escaped[4];
      snprintf(escaped, sizeof escaped, "%%%02X", c);
      url += escaped;
    }
  }
  return Utf8ToWide(url);
}

std::wstring Stem(const std::wstring& path) {
  const std::wstring name = path.substr(path.rfind(L'/') + 1);
  const size_t dot = name.rfind(L'.');
  return dot == std::wstring::npos ? name : name.substr(0, dot);
}

}  // namespace

std::wstring ConvertWithOffice(const std::wstring& input, const std::wstring& format, PrivateFolder& work,
                               const RunOwner& owner) {
  const std::wstring program = OfficeProgram();
  const std::wstring profile = work.NewFolder(L"profile");
  const std::wstring out = work.NewFolder(L"out");
  if (program.empty() || profile.empty() || out.empty()) return std::wstring();
  const std::vector<std::wstring> arguments{L"-env:UserInstallation=" + FileUrl(profile),
                                            L"--headless",
                                            L"--invisible",
                                            L"--nologo",
                                            L"--nodefault",
                                            L"--norestore",
                                            L"--nolockcheck",
                                            L"--convert-to",
                                            format,
                                            L"--outdir",
                                            out,
                                            input};
  const RunResult run = RunTracked(program, arguments, work.Path(), out + L"office.log", kRunLimitMs, owner);
  const std::wstring result = out + Stem(input) + L"." + format;
  if (run.end != RunResult::kExited || !HasContent(result)) {
    OutputDebugStringW((L"The office did not convert " + input + L" to " + format + L"\n").c_str());
    return std::wstring();
  }
  return result;
}

}  // namespace office
}  // namespace Platform
