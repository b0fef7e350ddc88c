#include "Common/Download.h"

#include <cstdio>
#include <string>

#include "Common/InetHttpSocket.h"
#include "Platform/kernel/Files.h"

namespace {

bool ReplaceFile(const std::wstring& path, const char* data, DWORD length) {
  const std::wstring staging = path + L".download";
  FILE* file = _wfopen(staging.c_str(), L"wb");
  if (!file) return false;
  bool written = fwrite(data, 1, length, file) == length;
  written = fclose(file) == 0 && written;
  if (written && MoveFileExW(staging.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
  DeleteFileW(staging.c_str());
  return false;
}

}  // namespace

bool DownloadToFile(const wchar_t* url, const wchar_t* path, const DownloadCheck& accept) {
  if (!url || !*url || !path || !*path) return false;
  CInetHttpSocket http;
  if (!http.OpenUrl(url) || http.GetStatusCode() != 200) return false;
  DWORD length = 0;
  const char* body = http.ReadBody(&length);
  if (length == 0 || !http.BodyComplete()) return false;
  if (accept && !accept(body, length)) return false;
  return ReplaceFile(path, body, length);
}
