// The share pages' cache files: the description of their pages kept from one opening of the
// meeting to the next, the bytes exactly as written.
#include <cwchar>

#include "Common/FileReader.h"
#include "Common/Paths.h"
#include "Platform/kernel/Clock.h"
#include "Tessel/meeting/MeetClient.h"

namespace MEET {
namespace {

// Names come from the pages and from what the meeting sends them: a name that could reach
// outside the folder is no cache file.
bool IsPlainName(const std::wstring& name) {
  return !name.empty() && name != L"." && name != L".." && name.find_first_of(L"/\\:") == std::wstring::npos;
}

// Empty when the name is refused.
std::wstring CachePath(const std::wstring& folder, const std::wstring& name) {
  return IsPlainName(name) ? folder + name + L".tmp" : std::wstring();
}

std::wstring HexTicks() {
  wchar_t text[16];
  std::swprintf(text, sizeof text / sizeof text[0], L"%lx", static_cast<unsigned long>(GetTickCount()));
  return text;
}

}  // namespace

std::wstring CMeetClient::CacheFolderOf(int meetingId) {
  const std::wstring user = GetUserDataFolder(SelfUserId(), L"Temp");
  if (user.empty()) return user;
  return user + L"cache/" + std::to_wstring(meetingId) + L"/";
}

std::wstring CMeetClient::GetCacheFolder() const { return CacheFolderOf(static_cast<int>(connectInfo_.meetId)); }

int CMeetClient::GetCacheFileSize(const std::wstring& folder, const wchar_t* name) const {
  const std::wstring path = CachePath(folder.empty() ? GetCacheFolder() : folder, name ? name : L"");
  return path.empty() ? 0 : static_cast<int>(GetFileLength(path.c_str()));
}

int CMeetClient::ReadCacheFile(const std::wstring& folder, const wchar_t* name, void* buffer, int len) const {
  const std::wstring path = CachePath(folder.empty() ? GetCacheFolder() : folder, name ? name : L"");
  if (path.empty() || !buffer || len <= 0) return 0;
  Common::CFileReader reader;
  // An empty file is never opened; one whose size changed since it was asked is not read.
  if (reader.Open(path.c_str()) != len) return 0;
  return reader.Read(buffer, len, 0) == len ? len : 0;
}

void CMeetClient::WriteCacheFile(const std::wstring& folder, const wchar_t* name, const void* data, int len) const {
  const std::wstring base = folder.empty() ? GetCacheFolder() : folder;
  const std::wstring path = CachePath(base, name ? std::wstring(name) : HexTicks());
  if (path.empty() || len < 0 || (len > 0 && !data)) return;
  CreateFolderPath(base.c_str());
  Common::CFileWriter writer;
  if (writer.Open(path.c_str()) != 0) return;
  if (len > 0) writer.Write(data, len, 0);
  writer.Close();
}

}  // namespace MEET
