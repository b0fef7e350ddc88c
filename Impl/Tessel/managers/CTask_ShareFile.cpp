#include "Tessel/managers/CTask_ShareFile.h"

#include "Common/ConfigMgr.h"
#include "Common/Paths.h"
#include "Common/TextUtil.h"
#include "Platform/kernel/Clock.h"
#include "Platform/kernel/Handles.h"
#include "Platform/kernel/Processes.h"
#include "Platform/kernel/Sync.h"
#include "Tessel/core/Tools.h"
#include "Tessel/managers/FileUrls.h"
#include "Tessel/meeting/FilePacking.h"
#include "Tessel/meeting/FtpTransfer.h"

namespace {

const int kShareDocument = 2;
const int kShareSlides = 5;
const int kShareMedia = 9;

const int kStagePack = 4097;
const int kPackFailed = 4098;
const int kInvalidFile = 4101;
const int kStageUpload = 4102;
const int kUploadFailed = 4103;
const int kNotStarted = 4108;
const int kStageConvert = 4110;
const int kStagePrint = 4112;
const int kNoAnswer = 4113;
const DWORD kPollIntervalMs = 100;
const DWORD kDoneHoldMs = 1000;

std::wstring Extension(const std::wstring& path) {
  const std::wstring name = GetFileNameFromPath(path.c_str());
  const size_t dot = name.rfind(L'.');
  return dot == std::wstring::npos ? std::wstring() : LowerText(name.substr(dot + 1));
}

std::wstring Setting(const wchar_t* section, const wchar_t* key, const wchar_t* defaultValue) {
  const std::wstring value = GetAppConfig()->GetString(section, key, defaultValue);
  return value.empty() && defaultValue ? defaultValue : value;
}

}  // namespace

CTask_ShareFile::~CTask_ShareFile() {
  NVAdapter::RemoveCallback(this);
  if (complete_) CloseHandle(complete_);
}

bool CTask_ShareFile::Init(HWND notify, int value1, int shareType, int value3, const std::wstring& filePath,
                           const std::wstring& fileServer) {
  SetCaller(notify, value1, shareType, value3);
  sharedUrl_.clear();
  fileServer_ = fileServer.empty() ? Setting(L"domain", L"file", nullptr) : fileServer;
  if (fileServer_.empty()) return false;
  packed_ = 1;
  protocol_ = Setting(L"config", L"file_protocol", L"http");
  workingPath_ = CTools::CopyToTempFile(filePath.c_str());
  // An event of this task's own: tasks that overlap must not release each other.
  complete_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  NVAdapter::Instance()->AddCallback(this);
  return true;
}

void CTask_ShareFile::DoComplete() {
  const int code = Run();
  NVAdapter::RemoveCallback(this);
  Finish(code);
}

int CTask_ShareFile::Run() {
  if (GetFileLength(workingPath_.c_str()) == 0) return kInvalidFile;
  const int shareType = values_[1];
  const std::wstring extension = Extension(workingPath_);
  if (shareType == kShareDocument && extension != L"tif") {
    if (const int code = PrintDocument()) return code;
  }
  if (shareType == kShareSlides && extension == L"pptx") {
    if (const int code = ConvertSlides()) return code;
  }
  if (shareType == kShareMedia) {
    packed_ = 0;
    protocol_ = L"http";
  }
  return Upload();
}

int CTask_ShareFile::PrintDocument() {
  PostStage(kStagePrint, 0);
  const std::wstring extension = Extension(workingPath_);
  std::wstring option;
  if (extension == L"doc" || extension == L"docx") option = L"-word";
  if (extension == L"ppt" || extension == L"pptx" || extension == L"pps") option = L"-ppt";
  if (option.empty()) return kNotStarted;
  const int code = StartAndAwait(L"Leafpress.exe", option, GetShortPath(workingPath_.c_str()), Awaited::kPrintedPage,
                                 std::wstring());
  if (code != 0) return code;
  // The tool waits for this before it ends.
  HANDLE release = OpenEventW(EVENT_MODIFY_STATE, FALSE, L"Global\\EVENT_Leafpress");
  if (release) {
    SetEvent(release);
    CloseHandle(release);
  }
  PostStage(kStagePrint, 100);
  return 0;
}

int CTask_ShareFile::ConvertSlides() {
  PostStage(kStageConvert, 0);
  const std::wstring target = workingPath_.substr(0, workingPath_.size() - 4) + L"ppt";
  const int code = StartAndAwait(L"deckfold.exe", workingPath_, target, Awaited::kConvertedDeck, target);
  if (code != 0) return code;
  workingPath_ = target;
  return 0;
}

// The file names travel as arguments of their own, never inside a command line to be split.
int CTask_ShareFile::StartAndAwait(const wchar_t* program, const std::wstring& first, const std::wstring& second,
                                   Awaited awaited, const std::wstring& expected) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    awaited_ = awaited;
    expectedPath_ = expected;
  }
  HANDLE process = Platform::StartProcess(program, {first, second});
  if (!process) {
    std::lock_guard<std::mutex> guard(lock_);
    awaited_ = Awaited::kNothing;
    return kNotStarted;
  }
  CloseHandle(process);
  if (Poll(awaited == Awaited::kPrintedPage)) return 0;
  std::lock_guard<std::mutex> guard(lock_);
  awaited_ = Awaited::kNothing;
  return kNoAnswer;
}

bool CTask_ShareFile::Poll(bool printing) {
  for (int check = 0; check < pollLimit_; ++check) {
    if (WaitForSingleObject(complete_, 0) == WAIT_OBJECT_0) return true;
    if (printing) PostStage(kStagePrint, check / 10);
    // Returns early when the answer comes, which the next check then finds.
    WaitForSingleObject(complete_, kPollIntervalMs);
  }
  return false;
}

int CTask_ShareFile::Upload() {
  PostStage(kStagePack, 0);
  std::wstring upload = workingPath_;
  if (packed_) {
    upload = CTools::MakeTempFile(L"zip");
    if (upload.empty() || PackFileForSend(workingPath_, upload) != 0) return kPackFailed;
  }
  PostStage(kStageUpload, 0);
  const std::wstring url = FtpUploadFile(fileServer_.c_str(), upload.c_str(), &CSharePageTask::ProgressCallback, this);
  FileUrl uploaded;
  if (url.empty() || !ParseFileUrl(url, uploaded)) return kUploadFailed;
  sharedUrl_ = FileServerForm(uploaded, protocol_);
  return 0;
}

void CTask_ShareFile::OnProgress(double done, double total) {
  PostStage(kStageUpload, Percent(done, total));
  if (total <= 0 || done != total) return;
  Sleep(kDoneHoldMs);
  PostStage(0, 0);
}

void CTask_ShareFile::Finish(int code) {
  PostResult(workingPath_, sharedUrl_, code);
  if (complete_) CloseHandle(complete_);
  complete_ = nullptr;
}

bool CTask_ShareFile::WaitsForFile(const std::wstring& path) {
  std::lock_guard<std::mutex> guard(lock_);
  switch (awaited_) {
    case Awaited::kPrintedPage:
      return path.compare(0, GetTempFolder(L"vaneprint").size(), GetTempFolder(L"vaneprint")) == 0;
    case Awaited::kConvertedDeck:
      return path == expectedPath_;
    default:
      return false;
  }
}

// The receiver calls this only after WaitsForFile said yes, under its lock.
void CTask_ShareFile::OnFileReceived(const std::wstring& path) {
  std::lock_guard<std::mutex> guard(lock_);
  const size_t start = path.find_first_not_of(L" \t\r\n");
  workingPath_ = GetFileLength(path.c_str()) > 0 && start != std::wstring::npos ? path.substr(start) : std::wstring();
  awaited_ = Awaited::kNothing;
  received_ = true;
  SetEvent(complete_);
}
