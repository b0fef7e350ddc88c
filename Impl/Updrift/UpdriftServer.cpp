#include "Updrift/UpdriftServer.h"

#include <tinyxml.h>

#include "Common/MD5.h"
#include "Common/Paths.h"
#include "Common/TextUtil.h"
#include "Common/XmlFile.h"
#include "Platform/kernel/Clock.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Handles.h"
#include "Platform/kernel/Processes.h"
#include "Platform/kernel/Sync.h"
#include "Platform/kernel/Threads.h"
#include "Platform/user/User.h"
#include "Updrift/Signature.h"
#include "Updrift/Stragglers.h"
#include "Updrift/TargetPath.h"
#include "Updrift/UpdateAddress.h"
#include "Updrift/UpdriftMessages.h"

namespace Updrift {

namespace {

const ULONG_PTR kCopyExitRequest = 138;
const UINT kExitRequestBoundMs = 5000;
const DWORD kApplyPauseMs = 100;
const DWORD kClosePauseMs = 200;
const DWORD kAfterKillMs = 1000;

std::wstring Attribute(const TiXmlElement* element, const char* name) {
  const char* value = element->Attribute(name);
  return Platform::Utf8ToWide(value ? value : "");
}

}  // namespace

CUpdriftServer::CUpdriftServer(HWND receiver, const UpdateSettings& settings)
    : stopEvent_(CreateEventW(nullptr, TRUE, FALSE, nullptr)), receiver_(receiver), settings_(settings) {}

CUpdriftServer::~CUpdriftServer() {
  if (stopEvent_) CloseHandle(stopEvent_);
}

void CUpdriftServer::SetInstall(const std::wstring& address, const std::wstring& md5) {
  installAddress_ = address;
  installMd5_ = md5;
}

int CUpdriftServer::Start(int mode) {
  mode_ = mode;
  return Thread::Start();
}

DWORD CUpdriftServer::Run() {
  if (mode_ == kInstall) RunInstallMode();
  if (mode_ == kManifest) RunManifestMode();
  return 0;
}

void CUpdriftServer::SignalStop() {
  Thread::SignalStop();
  SetEvent(stopEvent_);
}

void CUpdriftServer::Fail(int kind) { SendMessageW(receiver_, kMsgFailed, static_cast<WPARAM>(kind), 0); }

std::shared_ptr<CUpdriftFile> CUpdriftServer::MakeFile() {
  // Reports reach this server only while it has the file: a file left running is detached.
  return std::make_shared<CUpdriftFile>(
      [this](const std::wstring& address, int stage, int a, int b) { OnFileProgress(address, stage, a, b); },
      settings_.maxFileBytes);
}

CUpdriftServer::ManifestLoad CUpdriftServer::LoadManifest(const std::wstring& address) {
  files_.clear();
  fileCount_ = 0;
  if (!IsWebAddress(address)) return ManifestLoad::kNothingToDo;
  std::string document;
  const SignedFetch fetched = DownloadSigned(address, DocumentDownloadFile(), settings_.publicKey, document);
  if (fetched == SignedFetch::kNotSigned) return ManifestLoad::kUnsigned;
  if (fetched != SignedFetch::kFetched || !ReadManifest(document)) {
    files_.clear();
    return ManifestLoad::kNothingToDo;
  }
  fileCount_ = static_cast<int>(files_.size());
  return files_.empty() ? ManifestLoad::kNothingToDo : ManifestLoad::kLoaded;
}

// Every entry must name a place inside the installation: one that does not makes the whole
// manifest unreadable, so that nothing of it is applied.
bool CUpdriftServer::ReadManifest(const std::string& text) {
  TiXmlDocument document;
  ParseUtf8Text(document, text);
  const TiXmlElement* root = document.Error() ? nullptr : document.RootElement();
  if (!root) return false;
  const TiXmlElement* entry = root->FirstChildElement("file");
  for (; entry; entry = entry->NextSiblingElement()) {
    auto file = MakeFile();
    file->SetExpectedMd5(Attribute(entry, "md5"));
    std::wstring target;
    if (!TargetPath(InstallFolder(), Attribute(entry, "c_path"), Attribute(entry, "c_fn"), target)) return false;
    if (!file->SetFileName(Attribute(entry, "c_fn"))) return false;
    file->SetTargetPath(target);
    const std::wstring address = updateFolder_ + Attribute(entry, "url");
    if (!IsWebAddress(address) || !file->SetAddress(address)) return false;
    file->SetFlags(LowerText(Attribute(entry, "zip")) != L"false", LowerText(Attribute(entry, "register")) == L"true",
                   LowerText(Attribute(entry, "execute")) == L"true");
    if (file->IsValid(target)) continue;  // up to date
    files_.push_back(file);
  }
  return true;
}

bool CUpdriftServer::AllStaged() const {
  for (const auto& file : files_) {
    if (!file->IsValid(file->StagedPath())) return false;
  }
  return true;
}

void CUpdriftServer::MakeCurrent(const std::shared_ptr<CUpdriftFile>& file, int index) {
  std::lock_guard<std::mutex> guard(currentLock_);
  current_ = file;
  currentIndex_ = index;
}

void CUpdriftServer::RunManifestMode() {
  const ManifestLoad load = LoadManifest(updateFolder_ + L"Update.xml");
  if (load != ManifestLoad::kLoaded) {
    Fail(load == ManifestLoad::kUnsigned ? kFailUnsigned : kFailManifest);
    return;
  }
  if (AllStaged()) {
    ApplyAll();
  } else {
    DownloadAll();
  }
}

void CUpdriftServer::ApplyAll() {
  AskClientToClose(L"__Tessel__");
  for (size_t i = 0; i < files_.size(); ++i) {
    const auto& file = files_[i];
    MakeCurrent(file, static_cast<int>(i));
    bool applied = false;
    for (int attempt = 0; attempt < kTries && !applied; ++attempt) {
      Sleep(kApplyPauseMs);
      applied = file->Apply(file->StagedPath(), file->TargetPath());
    }
    if (!applied) {
      Fail(kFailApply);
      return;
    }
  }
  PostMessageW(receiver_, kMsgApplied, 0, 0);
}

void CUpdriftServer::DownloadAll() {
  for (size_t i = 0; i < files_.size(); ++i) {
    MakeCurrent(files_[i], static_cast<int>(i));
    if (!RunTries(files_[i])) {
      Fail(kFailDownload);
      return;
    }
  }
  PostMessageW(receiver_, kMsgDownloaded, 0, 0);
}

void CUpdriftServer::RunInstallMode() {
  if (installAddress_.empty()) return;
  auto file = MakeFile();
  file->SetExpectedMd5(installMd5_);
  const bool named = IsWebAddress(installAddress_) && file->SetAddress(installAddress_);
  file->SetFileName(file->DisplayName());
  file->SetFlags(false, false, true);
  files_.assign(1, file);
  fileCount_ = 1;
  MakeCurrent(file, 1);
  if (!named || !RunTries(file)) {
    Fail(kFailDownload);
    return;
  }
  if (!file->Apply(file->StagedPath(), std::wstring())) {
    Fail(kFailApply);
    return;
  }
  PostMessageW(receiver_, kMsgDownloaded, 0, 0);
}

bool CUpdriftServer::RunTries(const std::shared_ptr<CUpdriftFile>& file) {
  for (int attempt = 0; attempt < kTries && m_running; ++attempt) {
    if (RunFile(file)) return true;
  }
  return false;
}

// The file's result is read only once its thread has ended.
bool CUpdriftServer::RunFile(const std::shared_ptr<CUpdriftFile>& file) {
  if (!file->Stop(kStopMs) || !file->Thread::Start()) return false;
  const HANDLE waits[2] = {file->ThreadHandle(), stopEvent_};
  const DWORD woken = WaitForMultipleObjects(2, waits, FALSE, kFileWaitMs);
  if (woken == WAIT_OBJECT_0 && file->Stop(kStopMs)) return file->Success() != 0;
  if (!file->Stop(kStopMs)) {
    file->Detach();
    KeepForever(file);
  }
  return false;
}

void CUpdriftServer::OnFileProgress(const std::wstring& address, int stage, int a, int b) {
  std::shared_ptr<CUpdriftFile> current;
  int index = 0;
  {
    std::lock_guard<std::mutex> guard(currentLock_);
    current = current_;
    index = currentIndex_;
  }
  if (!current || !SameTextNoCase(current->DownloadAddress(), address)) return;
  FileProgress record{current->DisplayName(), a, b};
  SendMessageW(receiver_, kMsgFileProgress, static_cast<WPARAM>(stage), reinterpret_cast<LPARAM>(&record));
  if (fileCount_ == 1) {
    SendMessageW(receiver_, kMsgTotalProgress, static_cast<WPARAM>(a), static_cast<LPARAM>(b));
  } else {
    SendMessageW(receiver_, kMsgTotalProgress, static_cast<WPARAM>(fileCount_), static_cast<LPARAM>(index));
  }
}

void CUpdriftServer::AskClientToClose(const wchar_t* windowName) {
  HWND client = nullptr;
  for (int attempt = 0; attempt < kCloseAttempts; ++attempt) {
    client = FindWindowW(windowName, windowName);
    if (!client) return;
    Sleep(kClosePauseMs);
    COPYDATASTRUCT request{kCopyExitRequest, 0, nullptr};
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(client, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&request), SMTO_NORMAL,
                        kExitRequestBoundMs, &answer);
  }
  if (!IsWindow(client)) return;
  // Only the program that owns that window, which is the user's own: another of the same name
  // is none of the updater's business.
  DWORD owner = 0;
  GetWindowThreadProcessId(client, &owner);
  if (owner == 0 || owner == GetCurrentProcessId()) return;
  if (HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, owner)) {
    TerminateProcess(process, 1);
    CloseHandle(process);
  }
  Sleep(kAfterKillMs);
}

}  // namespace Updrift
