#include "Tessel/managers/CTask_GetFile.h"

#include <cwctype>

#include "Common/LogHelper.h"
#include "Common/Paths.h"
#include "Common/UrlEscape.h"
#include "Platform/kernel/Clock.h"
#include "Platform/kernel/Files.h"
#include "Tessel/managers/FileUrls.h"
#include "Tessel/meeting/FilePacking.h"
#include "Tessel/meeting/FtpTransfer.h"

namespace {

const int kStageUnpack = 4099;
const int kUnpackFailed = 4100;
const int kStageDownload = 4104;
const int kDownloadFailed = 4105;
const int kRounds = 3;
const DWORD kRoundPauseMs = 1000;

// ".zip" anywhere in the file name after its first character, in any case.
bool IsPacked(const std::wstring& path) {
  std::wstring name = GetFileNameFromPath(path.c_str());
  for (wchar_t& c : name) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  const size_t at = name.find(L".zip");
  return at != std::wstring::npos && at > 0;
}

}  // namespace

bool CTask_GetFile::Init(HWND notify, int value1, int value2, int value3, const std::wstring& url) {
  SetCaller(notify, value1, value2, value3);
  FileUrl parsed;
  if (!ParseFileUrl(url, parsed)) return false;
  // A port in the address is the file server's, where it answers both.
  ftpUrl_ = FileServerForm(parsed, L"ftp");
  httpUrl_ = FileServerForm(parsed, L"http");
  return true;
}

void CTask_GetFile::DoComplete() {
  PostStage(kStageDownload, 0);
  CLogHelper::Log(8, L"CTask_GetFile::DoComplete()", L"URL:%ls", MaskUrlQuery(ftpUrl_).c_str());
  CLogHelper::Log(8, L"CTask_GetFile::DoComplete()", L"URL:%ls", MaskUrlQuery(httpUrl_).c_str());
  const std::wstring path = Download();
  if (GetFileLength(path.c_str()) == 0) {
    Finish(kDownloadFailed);
    return;
  }
  PostStage(kStageUnpack, 0);
  localPath_ = path;
  if (IsPacked(path)) {
    std::wstring out;
    if (UnpackReceivedFile(path, out) != 0) {
      DeleteFileW(path.c_str());
      localPath_.clear();
      Finish(kUnpackFailed);
      return;
    }
    localPath_ = out;
  }
  PostStage(kStageUnpack, 100);
  Finish(0);
}

// Every round that gave nothing is followed by its pause, the last one too.
std::wstring CTask_GetFile::Download() {
  for (int round = 0; round < kRounds; ++round) {
    std::wstring path = FtpDownloadFile(ftpUrl_.c_str(), &CSharePageTask::ProgressCallback, this);
    if (path.empty()) path = FtpDownloadFile(httpUrl_.c_str(), &CSharePageTask::ProgressCallback, this);
    if (!path.empty()) return path;
    Sleep(kRoundPauseMs);
  }
  return std::wstring();
}

void CTask_GetFile::OnProgress(double done, double total) {
  const int percent = Percent(done, total);
  PostStage(kStageDownload, percent);
  if (percent == 100) PostStage(0, 0);
}

void CTask_GetFile::Finish(int code) { PostResult(localPath_, httpUrl_, code); }
