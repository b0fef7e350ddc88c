#include "Tessel/ui/framework/CTask_SendImage.h"

#include <tinyxml.h>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <vector>

#include "Common/ConfigMgr.h"
#include "Common/FileReader.h"
#include "Common/LogHelper.h"
#include "Common/MD5.h"
#include "Common/Paths.h"
#include "Platform/imgkit/CxImage.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Files.h"
#include "Tessel/QRMessageLib/Quarne_Message_API.h"
#include "Tessel/core/TaskEvents.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/Tools.h"
#include "Tessel/core/events/UiEvents.h"

namespace {

bool ReadWhole(const std::wstring& path, std::vector<unsigned char>& bytes) {
  Common::CFileReader file;
  const int size = file.Open(path.c_str());
  if (size <= 0) return false;
  bytes.resize(static_cast<size_t>(size));
  return file.Read(bytes.data(), size, 0) == size;
}

// Re-encodes the picture as a JPEG of its own in the temporary folder, never over a file that is
// there, and gives the size it is announced at; false when it does not load. `jpeg` is empty when
// no JPEG could be written: the picture goes as it is.
bool Reencode(const std::wstring& path, std::wstring& jpeg, int& width, int& height) {
  CxImage image(path.c_str(), CXIMAGE_FORMAT_UNKNOWN);
  if (!image.IsValid() || image.GetWidth() == 0) return false;
  const int pictureWidth = static_cast<int>(image.GetWidth());
  width = std::min(pictureWidth, CTask_SendImage::kMaxWidth);
  height = static_cast<int>(static_cast<long long>(image.GetHeight()) * width / pictureWidth);
  if (!image.IsGrayScale()) image.IncreaseBpp(24);
  image.SetJpegQuality(CTask_SendImage::kJpegQuality);
  jpeg = CTools::MakeTempFile(L"jpg");
  if (!jpeg.empty() && !image.Save(jpeg.c_str(), CXIMAGE_FORMAT_JPG)) {
    DeleteFileW(jpeg.c_str());
    jpeg.clear();
  }
  return true;
}

}  // namespace

void CTask_SendImage::Init(HWND notify, int targetId, const std::wstring& messageId, const std::wstring& path,
                           bool ownCopy) {
  notify_ = notify;
  ownCopy_ = ownCopy;
  targetId_ = targetId;
  messageId_ = messageId;
  path_ = GetShortPath(path.c_str());
}

void CTask_SendImage::DoComplete() {
  const std::wstring shown = BuildImageXml(messageId_, path_, path_);
  if (!shown.empty()) PostMessageText<UI::AppendMessageT<UI::UiData>>(notify_, targetId_, messageId_, shown);
  std::wstring address;
  const bool uploaded = Upload(path_, address);
  // A message without an address would show the receiver nothing: the upload failed after all.
  if (uploaded && address.empty())
    CLogHelper::Log(1, L"CTask_SendImage::DoComplete()", L"No address for %ls: not sent", messageId_.c_str());
  if (!uploaded || address.empty()) {
    // The copy made for this upload goes, and the item is told so.
    if (ownCopy_) DeleteFileW(path_.c_str());
    if (!shown.empty()) PostFailed();
    return;
  }
  PostProgress(100, 100);
  const std::wstring sent = BuildImageXml(messageId_, path_, address);
  if (!sent.empty()) PostMessageText<UI::SendMessageT<UI::UiData>>(notify_, targetId_, messageId_, sent);
}

void CTask_SendImage::PostFailed() const {
  auto ended = boost::make_shared<UI::TaskCompleteT<UI::UiData>>();
  ended->text = messageId_;
  ended->result = kFailed;
  Tessel::Instance()->PostData(notify_, ended);
}

std::wstring CTask_SendImage::BuildImageXml(const std::wstring& messageId, const std::wstring& path,
                                            const std::wstring& address) const {
  const DWORD size = GetFileLength(path.c_str());
  if (size == 0) return std::wstring();
  TiXmlElement element("image");
  element.SetAttribute("id", Platform::WideToUtf8(messageId).c_str());
  element.SetAttribute("url", Platform::WideToUtf8(address).c_str());
  element.SetAttribute("from", Platform::WideToUtf8(Tessel::Instance()->GetFullname()).c_str());
  element.SetAttribute("name", Platform::WideToUtf8(GetFileNameFromPath(path.c_str())).c_str());
  element.SetAttribute("md5", Platform::WideToUtf8(MD5FileHexString(path.c_str())).c_str());
  element.SetAttribute("type", Platform::WideToUtf8(GetFileExtension(path.c_str())).c_str());
  element.SetAttribute("size", std::to_string(size).c_str());
  element.SetAttribute("zip", "false");
  const std::string printed = CTools::XmlToString(element);
  return printed.empty() ? std::wstring() : Platform::Utf8ToWide(printed);
}

// The JPEG is made for the upload alone and goes once it was read.
bool CTask_SendImage::Upload(const std::wstring& path, std::wstring& address) const {
  std::wstring jpeg;
  int width = 0;
  int height = 0;
  if (!Reencode(path, jpeg, width, height)) return false;
  const std::wstring upload = jpeg.empty() ? path : jpeg;
  std::vector<unsigned char> bytes;
  const bool read = ReadWhole(upload, bytes);
  if (!jpeg.empty()) DeleteFileW(jpeg.c_str());
  if (!read) return false;
  const std::wstring service = GetAppConfig()->GetString(L"url", L"quarne_api");
  if (service.empty()) return false;
  Quarne_Message_API api(service.c_str());
  wchar_t* result = nullptr;
  if (api.SendImage(Tessel::Instance()->GetUserId(), GetFileExtension(upload.c_str()).c_str(), width, height,
                    bytes.data(), static_cast<int>(bytes.size()), &result) != 0)
    return false;
  address = result ? result : L"";
  if (result) api.FreeData(result);
  return true;
}

void CTask_SendImage::PostProgress(int done, int total) const {
  if (done > 0 && total > 0) PostTaskProgress(notify_, messageId_, done, total);
}
