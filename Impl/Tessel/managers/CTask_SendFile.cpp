#include "Tessel/managers/CTask_SendFile.h"

#include <tinyxml.h>

#include "Common/ConfigMgr.h"
#include "Common/MD5.h"
#include "Common/Paths.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Files.h"
#include "Tessel/core/TaskEvents.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/Tools.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/managers/FileUrls.h"
#include "Tessel/meeting/FilePacking.h"
#include "Tessel/meeting/FtpTransfer.h"

namespace {

const int kPackFailed = 4098;
const int kUploadFailed = 4103;
const int kNoServer = 4107;

}  // namespace

void CTask_SendFile::Init(HWND notify, int targetId, const std::wstring& messageId, const std::wstring& filePath,
                          int packed) {
  notify_ = notify;
  targetId_ = targetId;
  messageId_ = messageId;
  filePath_ = filePath;
  packed_ = packed;
}

void CTask_SendFile::DoComplete() {
  const std::wstring shown = MessageText(filePath_, filePath_);
  if (!shown.empty()) PostMessageText<UI::AppendMessageT<UI::UiData>>(notify_, targetId_, messageId_, shown);
  Progress(1, 100);
  fileSize_ = GetFileLength(filePath_.c_str());
  if (fileSize_ == 0) return;
  const std::wstring folder = GetTempFolder();
  const std::wstring copy =
      folder.empty() ? filePath_
                     : CTools::CopyToTempFile(filePath_.c_str(), (folder + GetFileNameFromPath(filePath_.c_str())).c_str());
  std::wstring url;
  const std::wstring sent = Upload(copy, url) == 0 ? MessageText(copy, WebFormOfUrl(url)) : std::wstring();
  // The temporary copy served the upload only, whatever came of it.
  if (copy != filePath_) DeleteFileW(copy.c_str());
  if (sent.empty()) return;
  PostMessageText<UI::SendMessageT<UI::UiData>>(notify_, targetId_, messageId_, sent);
  Progress(100, 100);
}

int CTask_SendFile::Upload(const std::wstring& file, std::wstring& url) {
  if (!packed_) return UploadAs(file, url);
  std::wstring upload = CTools::MakeTempFile(L"zip");
  if (upload.empty()) return kPackFailed;
  const int result = PackFileForSend(file, upload) == 0 ? UploadAs(upload, url) : kPackFailed;
  DeleteFileW(upload.c_str());  // the pack is made for this upload alone
  return result;
}

int CTask_SendFile::UploadAs(const std::wstring& upload, std::wstring& url) {
  const std::wstring server = GetAppConfig()->GetString(L"domain", L"file");
  if (server.empty()) return kNoServer;
  url = FtpUploadFile(server.c_str(), upload.c_str(), &CTask_SendFile::OnUploadProgress, this);
  return url.empty() ? kUploadFailed : 0;
}

std::wstring CTask_SendFile::MessageText(const std::wstring& file, const std::wstring& url) const {
  const DWORD size = GetFileLength(file.c_str());
  if (size == 0) return std::wstring();
  const std::wstring name = GetFileNameFromPath(file.c_str());
  TiXmlElement element("file");
  element.SetAttribute("id", Platform::WideToUtf8(messageId_).c_str());
  element.SetAttribute("url", Platform::WideToUtf8(url).c_str());
  element.SetAttribute("from", Platform::WideToUtf8(Tessel::Instance()->GetFullname()).c_str());
  element.SetAttribute("name", Platform::WideToUtf8(name).c_str());
  element.SetAttribute("md5", Platform::WideToUtf8(MD5FileHexString(file.c_str())).c_str());
  element.SetAttribute("type", Platform::WideToUtf8(GetFileExtension(name.c_str())).c_str());
  element.SetAttribute("size", std::to_string(size).c_str());
  element.SetAttribute("zip", "true");
  return Platform::Utf8ToWide(CTools::XmlToString(element));
}

void CTask_SendFile::OnUploadProgress(double done, double total, void* task) {
  if (done > 0 && total > 0) static_cast<CTask_SendFile*>(task)->Progress(static_cast<int>(done), static_cast<int>(total));
}

void CTask_SendFile::Progress(int done, int total) { PostTaskProgress(notify_, messageId_, done, total); }
