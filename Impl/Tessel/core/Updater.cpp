#include "Tessel/core/Updater.h"

#include <cwchar>

#include "Common/ConfigMgr.h"
#include "Common/LogHelper.h"
#include "Common/UrlEscape.h"
#include "Common/Paths.h"
#include "Platform/kernel/Modules.h"
#include "Platform/kernel/Shell.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"

namespace {

const int kMainFrameKind = 1001;

}  // namespace

std::wstring UpdaterPath(const std::wstring& programFolder) {
  return RenamedFolder(programFolder, L"Tessel", L"Updrift") + L"Updrift.exe";
}

bool Load_Updrift(int type, const UrlExpander& expandUrl) {
  // The main window goes out of sight while the updater runs (there is none yet at start-up).
  if (HWND mainWindow = Tessel::Instance()->QueryFrame(kMainFrameKind, 0, 0, nullptr)) ShowWindow(mainWindow, SW_HIDE);
  const std::wstring updater = UpdaterPath(GetModuleDirectory());
  if (GetFileLength(Platform::MapModuleName(updater).c_str()) == 0) return false;
  std::wstring server = GetAppConfig()->GetString(L"update", L"server");
  if (!server.empty() && expandUrl) expandUrl(server);
  const std::wstring head = L"#^#type=" + std::to_wstring(type) + L"#^#server=";
  const std::wstring commandLine = head + server + L"#^#";
  // The expanded address may carry the user's password or token: its query stays out of the log.
  CLogHelper::Log(8, L"Load_Updrift()", L"Load Updater:%ls", (head + MaskUrlQuery(server) + L"#^#").c_str());
  HINSTANCE result = ShellExecuteW(nullptr, L"open", updater.c_str(), commandLine.c_str(), nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<intptr_t>(result) > 32;
}
