#include "Common/ReceivedFiles.h"

#include <set>

#include "Common/Paths.h"
#include "Common/TextUtil.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Shell.h"

namespace {

const size_t kMaxExtension = 16;

bool IsControl(wchar_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }
bool IsTrimmed(wchar_t c) { return c == L'.' || c == L' '; }

// The longest leading part of `text` whose UTF-8 form fits in `bytes`.
std::wstring CutToBytes(const std::wstring& text, size_t bytes) {
  std::wstring cut;
  size_t used = 0;
  for (wchar_t c : text) {
    const size_t size = Platform::WideToUtf8(std::wstring(1, c)).size();
    if (used + size > bytes) break;
    used += size;
    cut += c;
  }
  return cut;
}

std::wstring Trim(const std::wstring& text) {
  size_t start = 0, end = text.size();
  while (start < end && IsTrimmed(text[start])) ++start;
  while (end > start && IsTrimmed(text[end - 1])) --end;
  return text.substr(start, end - start);
}

}  // namespace

std::wstring SafeAttachmentName(const std::wstring& offered) {
  const size_t separator = offered.find_last_of(L"/\\");
  std::wstring name;
  for (wchar_t c : offered.substr(separator == std::wstring::npos ? 0 : separator + 1))
    if (!IsControl(c)) name += c;
  name = Trim(name);
  if (Platform::WideToUtf8(name).size() > kMaxAttachmentNameBytes) {
    const size_t dot = name.find_last_of(L'.');
    const std::wstring extension =
        dot != std::wstring::npos && name.size() - dot <= kMaxExtension + 1 ? name.substr(dot) : std::wstring();
    const std::wstring stem = name.substr(0, name.size() - extension.size());
    const size_t room = kMaxAttachmentNameBytes - Platform::WideToUtf8(extension).size();
    name = Trim(CutToBytes(stem, room)) + extension;
  }
  return name.empty() ? L"file" : name;
}

std::wstring NumberedFileName(const std::wstring& name, int n) {
  if (n <= 1) return name;
  const size_t dot = name.find_last_of(L'.');
  const size_t split = dot == std::wstring::npos || dot == 0 ? name.size() : dot;
  return name.substr(0, split) + L" (" + std::to_wstring(n) + L")" + name.substr(split);
}

std::wstring UniqueFilePath(const std::wstring& folder, const std::wstring& name) {
  for (int n = 1;; ++n) {
    const std::wstring path = folder + NumberedFileName(name, n);
    if (!FileExists(path.c_str())) return path;
  }
}

bool IsOpenableFileType(const std::wstring& path) {
  // Types whose handlers show what the file holds; none of them runs what it holds as a program.
  static const std::set<std::wstring> kOpenable = {
      // documents
      L"pdf", L"txt", L"rtf", L"csv", L"doc", L"docx", L"xls", L"xlsx", L"ppt", L"pptx", L"pps", L"ppsx",
      L"odt", L"ods", L"odp", L"wps", L"et", L"dps", L"epub",
      // pictures
      L"jpg", L"jpeg", L"png", L"bmp", L"gif", L"tif", L"tiff", L"webp", L"ico",
      // sound
      L"mp3", L"wav", L"wma", L"aac", L"m4a", L"ogg", L"oga", L"opus", L"flac", L"amr", L"mid", L"midi",
      // video
      L"mp4", L"m4v", L"avi", L"wmv", L"mkv", L"mov", L"flv", L"3gp", L"mpg", L"mpeg", L"webm", L"rm", L"rmvb"};
  const std::wstring name = GetFileNameFromPath(path.c_str());
  const size_t dot = name.find_last_of(L'.');
  if (dot == std::wstring::npos || dot == 0) return false;
  return kOpenable.count(LowerText(name.substr(dot + 1))) != 0;
}

void OpenReceivedFile(const std::wstring& path) {
  const std::wstring folder = GetParentFolder(path.c_str());
  if (folder.empty()) return;
  const std::wstring target = IsOpenableFileType(path) ? path : folder + L"/";
  ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, 1);
}
