#include "Updrift/UpdriftFile.h"

#include <filesystem>
#include <system_error>

#include "Common/InetHttpSocket.h"
#include "Common/LogHelper.h"
#include "Common/MD5.h"
#include "Common/Paths.h"
#include "Common/TextUtil.h"
#include "Platform/kernel/Clock.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Files.h"
#include "Platform/kernel/Handles.h"
#include "Platform/kernel/Processes.h"
#include "Updrift/FileCodec.h"
#include "Updrift/TargetPath.h"
#include "Updrift/UpdateAddress.h"
#include "Updrift/UpdateSettings.h"
#include "Updrift/UpdriftMessages.h"

namespace Updrift {

namespace {

const DWORD kMoveFlags = MOVEFILE_COPY_ALLOWED | MOVEFILE_REPLACE_EXISTING;

// The folder of a file, made when missing.
bool MakeFolderOf(const std::wstring& path) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  return !error;
}

}  // namespace

CUpdriftFile::CUpdriftFile(ProgressCallback progress, DWORD maxFileBytes)
    : downloadPath_(TempFolder()), stagedPath_(StagingFolder()), progress_(std::move(progress)),
      maxFileBytes_(maxFileBytes) {}

CUpdriftFile::~CUpdriftFile() { Stop(kStopMs); }

bool CUpdriftFile::SetAddress(const std::wstring& address) {
  address_ = address;
  addressFileName_ = AddressFileName(address);
  downloadPath_ = TempFolder() + addressFileName_;
  return IsPlainName(addressFileName_);
}

bool CUpdriftFile::SetFileName(const std::wstring& name) {
  fileName_ = name;
  stagedPath_ = StagingFolder() + name;
  return IsPlainName(name);
}

void CUpdriftFile::SetFlags(bool unpack, bool registerServer, bool execute) {
  unpack_ = unpack;
  register_ = registerServer;
  execute_ = execute;
}

void CUpdriftFile::Detach() {
  std::lock_guard<std::mutex> guard(progressLock_);
  progress_ = ProgressCallback();
}

bool CUpdriftFile::IsValid(const std::wstring& path) const {
  if (!FileExists(path.c_str())) return false;
  return SameTextNoCase(MD5FileHexString(path.c_str()), expectedMd5_) && !expectedMd5_.empty();
}

void CUpdriftFile::Report(int a, int b) {
  std::lock_guard<std::mutex> guard(progressLock_);
  if (progress_) progress_(address_, stage_, a, b);
}

void CUpdriftFile::Progress(int total, int done) {
  if (stage_ == kStageApply) {
    Report(1, 1);
  } else {
    Report(total, done);
  }
}

bool CUpdriftFile::Download(const std::wstring& path) {
  stage_ = kStageDownload;
  auto http = std::make_shared<CInetHttpSocket>([this](int total, int done) { Progress(total, done); });
  http->LimitBody(maxFileBytes_, kTransferLimitMs);
  {
    std::lock_guard<std::mutex> guard(httpLock_);
    http_ = http;
  }
  // Kept with the address, so that later tries and the progress name the same address.
  if (address_.find(L'?') == std::wstring::npos) address_ += L"?tid=" + std::to_wstring(static_cast<int>(GetTickCount()));
  if (!m_running) return false;
  return http->GetFile(address_.c_str(), path.c_str(), false, nullptr, 0);
}

bool CUpdriftFile::Unpack(const std::wstring& source, const std::wstring& destination) {
  stage_ = kStageUnpack;
  if (!unpack_) return MoveFileExW(source.c_str(), destination.c_str(), kMoveFlags) != FALSE;
  CFileCodec codec([this](DWORD total, DWORD done) { Progress(static_cast<int>(total), static_cast<int>(done)); },
                   maxFileBytes_);
  return codec.InflateFile(source.c_str(), destination.c_str()) == 0;
}

bool CUpdriftFile::Apply(const std::wstring& staged, const std::wstring& target) {
  stage_ = kStageApply;
  Report(1, 1);
  if (!IsValid(staged)) return false;
  std::wstring placed = staged;
  if (!target.empty()) {
    // Folders of the installation are made only now, for a file that is about to land there.
    if (!MakeFolderOf(target) || !MoveFileExW(staged.c_str(), target.c_str(), kMoveFlags)) return false;
    placed = target;
  }
  if (!IsValid(placed)) return false;
  if (register_) DebugPrintf(L"CUpdriftFile::Apply()-%ls is marked for registration, which has no place here\r\n",
                             placed.c_str());
  if (execute_) Execute(placed);
  return true;
}

// Started from its own path, the path again its one argument, as the update asks; never
// through a shell, and only after its digest matched.
void CUpdriftFile::Execute(const std::wstring& path) const {
  std::error_code error;
  std::filesystem::permissions(Platform::WideToUtf8(path), std::filesystem::perms::owner_exec,
                               std::filesystem::perm_options::add, error);
  HANDLE process = Platform::StartProcess(path, {path});
  if (process) CloseHandle(process);
}

DWORD CUpdriftFile::Run() {
  success_ = 0;
  if (IsValid(stagedPath_)) {
    success_ = 1;
    return 0;
  }
  if (!Download(downloadPath_)) return 0;
  // What did not unpack or verify is no copy to keep: both go.
  const bool staged = Unpack(downloadPath_, stagedPath_) && IsValid(stagedPath_);
  DeleteFileW(downloadPath_.c_str());
  if (staged) {
    success_ = 1;
  } else {
    DeleteFileW(stagedPath_.c_str());
  }
  return 0;
}

void CUpdriftFile::SignalStop() {
  Thread::SignalStop();
  std::lock_guard<std::mutex> guard(httpLock_);
  if (http_) http_->Cancel();
}

}  // namespace Updrift
