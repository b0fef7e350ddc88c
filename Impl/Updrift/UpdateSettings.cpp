#include "Updrift/UpdateSettings.h"

#include "Common/ConfigMgr.h"
#include "Common/Paths.h"

namespace Updrift {

namespace {

const wchar_t kSection[] = L"update";

}  // namespace

std::wstring UpdaterFolder() { return GetModuleDirectory(); }

std::wstring ClientFolder() { return RenamedFolder(UpdaterFolder(), L"Updrift", L"Tessel"); }

std::wstring InstallFolder() {
  std::wstring folder = UpdaterFolder();
  folder.pop_back();  // its separator
  return GetParentFolder(folder.c_str()) + L"/";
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
