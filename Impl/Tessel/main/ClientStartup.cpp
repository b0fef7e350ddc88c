#include <cstdio>
#include <memory>
#include <string>

#include "Common/CmdLine.h"
#include "Common/ConfigMgr.h"
#include "Common/LanguageTable.h"
#include "Common/LibResource.h"
#include "Common/LogHelper.h"
#include "Common/Paths.h"
#include "Common/XmlFile.h"
#include "Common/com/ComManager.h"
#include "Platform/kernel/Files.h"
#include "Platform/kernel/Folders.h"
#include "Platform/kernel/Threads.h"
#include "Platform/winsock/Sockets.h"
#include "Tessel/core/PendingCommand.h"
#include "Tessel/core/TesselCommands.h"
#include "Tessel/core/Tools.h"
#include "Tessel/main/Client.h"
#include "Tessel/net/engine/NetHelper.h"
#include "Tessel/net/engine/TaskEngine.h"

namespace {

const wchar_t kConfig[] = L"config";

// Program settings first (read-only), then the user's, copied from the program folder when the
// user has none yet; an existing file is never overwritten. One that does not read is kept aside
// as it was and the program's copy takes its place: its name, empty when there was none.
std::wstring AddConfigSources() {
  CConfigMgr* config = GetAppConfig();
  const std::wstring programFolder = GetModuleDirectory();
  config->AddFile((programFolder + L"KivoApp.cfg").c_str(), L"", 1);
  const std::wstring userFile = GetUserDataFolder(0, L"config") + L"Default.cfg";
  std::wstring keptAside;
  if (GetFileLength(userFile.c_str()) > 0 && !IsUsableXmlFile(userFile)) keptAside = KeepAsideBadFile(userFile);
  if (GetFileLength(userFile.c_str()) == 0) {
    CopyFileExW((programFolder + L"Default.cfg").c_str(), userFile.c_str(), nullptr, nullptr, nullptr,
                COPY_FILE_FAIL_IF_EXISTS);
  }
  config->AddFile(userFile.c_str(), L"", 0);
  return keptAside;
}

// The folder of `csidl` when a file cannot be made in it; empty when one can.
std::wstring Unwritable(int csidl) {
  wchar_t path[MAX_PATH] = {};
  if (SHGetFolderPathW(nullptr, csidl | CSIDL_FLAG_CREATE, nullptr, 0, path) != S_OK) return L"?";
  const std::wstring probe = std::wstring(path) + L"/.tessel-" + std::to_wstring(GetCurrentProcessId());
  FILE* file = _wfopen(probe.c_str(), L"wbx");
  if (!file) return path;
  std::fclose(file);
  DeleteFileW(probe.c_str());
  return std::wstring();
}

// "path" is the parent of the program folder, without a trailing separator.
void StoreInstallFolder() {
  const std::wstring programFolder = GetModuleDirectory();
  const std::wstring parent = GetParentFolder(GetParentFolder(programFolder.c_str()).c_str());
  GetAppConfig()->SetString(kConfig, L"path", parent.c_str());
}

void MarkFirstRunDone() {
  CConfigMgr* config = GetAppConfig();
  if (LowerAscii(config->GetString(kConfig, L"firstrun")) != L"true") return;
  config->SetString(kConfig, L"firstrun", L"false");
  config->Save();
}

void OpenLog() {
  CConfigMgr* config = GetAppConfig();
  const std::wstring library = config->GetString(kConfig, L"logdll", L"Tracewell.dll");
  std::wstring parameter = config->GetString(kConfig, L"logparam");
  if (parameter.empty()) parameter = GetDocumentsFolder() + GetModuleTitle() + L".log";
  CLogHelper::OpenLog(library.c_str(), parameter.c_str(), config->GetInt(kConfig, L"tracelevel", 0));
}

// Passwords and tokens given on the command line never reach the log.
void TakeCommandLine(const wchar_t* commandLine) {
  const std::wstring text = commandLine ? commandLine : L"";
  const std::wstring shown = MaskCommandSecrets(text);
  if (GetPendingCommand().Parse(text) != 0) {
    TesselCommands::DropOrigin(GetPendingCommand());
    CLogHelper::Log(8, L"InitClient()", L"CommandLine:%ls", shown.c_str());
  } else {
    CLogHelper::Log(8, L"InitClient()", L"Invalid Command:%ls", shown.c_str());
  }
}

}  // namespace

bool LoadLanguage() {
  CConfigMgr* config = GetAppConfig();
  std::wstring language = config->GetString(kConfig, L"language");
  if (language.empty()) language = GetLanguageCode(0);
  std::wstring library = config->GetString(kConfig, L"resource");
  if (library.empty()) library = L"ResDll.dll";
  // Set even when the library is missing: the page and image loaders then find nothing.
  SetLibResource(std::make_unique<CLibResource>(library.c_str()));
  const CLibResource::Data table = GetLibResource()->LoadFileResource((language + L".xml").c_str());
  if (!table) return false;
  return GetLanguageTable().LoadXml(table.bytes, static_cast<int>(table.size)) == 1;
}

bool CheckUserFolders() {
  for (int csidl : {CSIDL_PERSONAL, CSIDL_APPDATA}) {
    const std::wstring folder = Unwritable(csidl);
    if (folder.empty()) continue;
    // The message's language needs no settings: none could be read or kept anyway.
    LoadLanguage();
    CTools::ShowMessage(nullptr, GetFilledText(L"ERROR_FOLDER_UNWRITABLE", L"%FOLDER%", folder).c_str());
    return false;
  }
  return true;
}

bool InitClient(const wchar_t* commandLine) {
  GetUserDataFolder(0);
  const std::wstring keptAside = AddConfigSources();
  if (!LoadLanguage()) return false;
  if (!keptAside.empty()) {
    CTools::ShowMessage(nullptr, GetFilledText(L"MSGBOX_CONFIG_SETASIDE", L"%FILE%", keptAside).c_str());
  }
  StoreInstallFolder();
  MarkFirstRunDone();
  NetHelper::InitWs2();
  OpenLog();
  TakeCommandLine(commandLine);
  CLogHelper::Log(8, L"InitClient()", L"AppPath:%ls", GetModuleDirectory().c_str());
  Netlib::TaskEngine::Instance().Start(0);
  CCom_Manager::IO_InitManager(0, 0, 0);
  return true;
}

void ReleaseClient() {
  CTools::ClearPrinterFolders();
  // The engine's workers end first: none of them is logging or using a socket afterwards.
  Netlib::TaskEngine::Instance().Stop();
  CCom_Manager::IO_ReleaseManager();
  CLogHelper::CloseLog();
  WSACleanup();
}
