#include "Updrift/UpdateSettings.h"

#include <cwchar>

#include "Common/ConfigMgr.h"
#include "Common/Paths.h"

namespace Updrift {

namespace {

const wchar_t kSection[] = L"update";

std::wstring WithoutSeparator(std::wstring folder) {
  while (!folder.empty() && (folder.back() == L'/' || folder.back() == L'\\')) folder.pop_back();
  return folder;
}

}  // namespace

std::wstring UpdaterFolder() { return GetModuleDirectory(); }

std::wstring ClientFolder() {
  const std::wstring folder = WithoutSeparator(UpdaterFolder());
  const size_t separator = folder.find_last_of(L"/\\");
  const size_t nameStart = separator == std::wstring::npos ? 0 : separator + 1;
  std::wstring name = folder.substr(nameStart);
  for (size_t at = name.find(L"Updrift"); at != std::wstring::npos; at = name.find(L"Updrift", at + 6))
    name.replace(at, 7, L"Tessel");
  return folder.substr(0, nameStart) + name + L"/";
}

std::wstring InstallFolder() {
  const std::wstring folder = WithoutSeparator(UpdaterFolder());
  const size_t separator = folder.find_last_of(L"/\\");
  return separator == std::wstring::npos ? std::wstring(L"/") : folder.substr(0, separator + 1);
}

UpdateSettings ReadInstalledSettings() {
  CConfigMgr installed;
  installed.AddFile((ClientFolder() + L"KivoApp.cfg").c_str(), L"", 1);
  UpdateSettings settings;
  settings.server = installed.GetString(kSection, L"server");
  settings.publicKey = installed.GetString(kSection, L"publickey");
  settings.caFile = installed.GetString(kSection, L"cafile");
  settings.downloadPage = installed.GetString(kSection, L"downloadpage");
  const int maxBytes = installed.GetInt(kSection, L"maxfilesize", 0);
  if (maxBytes > 0) settings.maxFileBytes = static_cast<DWORD>(maxBytes);
  return settings;
}

std::wstring TempFolder() { return GetUserDataFolder(0, L"Temp", L"Quarne"); }

std::wstring StagingFolder() { return GetUserDataFolder(0, L"KivoUpdate", L"Quarne"); }

std::wstring DocumentDownloadFile() { return MakeTempFilePath(nullptr, L"WQPD-"); }

}  // namespace Updrift
