#include "Tessel/ui/framework/MessageAttachments.h"

#include <cwchar>

#include "Common/Paths.h"
#include "Common/ReceivedFiles.h"
#include "Common/TextUtil.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/managers/CTask_PlayFile.h"

using htmlayout::dom::element;

namespace MessageAttachments {

namespace {

// The number a "<prefix>_%d" name carries, 0 when it carries none.
int NumberOf(const std::wstring& text, const wchar_t* format) {
  int n = 0;
  return std::swscanf(text.c_str(), format, &n) == 1 ? n : 0;
}

}  // namespace

std::wstring LocalPath(const element& item, bool& packed) {
  packed = false;
  const std::wstring name = item.attribute("name");
  const bool file = NumberOf(name, L"file_%d") != 0;
  if (!file && !NumberOf(name, L"image_%d") && !NumberOf(name, L"voice_%d") && !NumberOf(name, L"weike_%d"))
    return std::wstring();
  packed = file && SameTextNoCase(item.attribute("zip"), L"true");
  // The name comes from the sender: it names a file inside the folder and nothing else.
  return GetUserDataFolder(Tessel::Instance()->GetUserId(), file ? L"Files" : L"Message") +
         SafeAttachmentName(item.attribute("file_name"));
}

bool StartFetch(HWND notify, const element& clicked) {
  element item = clicked.find_nearest_parent("div[class='message']");
  if (!item) return false;
  bool packed = false;
  const std::wstring local = LocalPath(item, packed);
  if (local.empty()) return false;
  CTask_PlayFile::Start(notify, item.attribute("uuid"), item.attribute("url"), local, item.attribute("md5"),
                        packed ? 1 : 0);
  return true;
}

void OpenFetched(const std::wstring& path) {
  const std::wstring extension = LowerText(GetFileExtension(path.c_str()));
  if (path.empty() || extension == L"wxr" || extension == L"mp3" || extension == L"aac") return;
  OpenReceivedFile(path);
}

}  // namespace MessageAttachments
