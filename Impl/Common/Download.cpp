#include "Common/Download.h"

#include <atomic>
#include <cstdio>
#include <string>

#include "Common/InetHttpSocket.h"
#include "Common/LogHelper.h"
#include "Common/UrlEscape.h"
#include "Platform/kernel/Files.h"
#include "Platform/kernel/Threads.h"

namespace {

const wchar_t kFunction[] = L"DownloadToFile()";

// Unique per process and call, so two downloads of the same file never write into one staging file.
std::wstring StagingPath(const std::wstring& path) {
  static std::atomic<unsigned> counter{0};
  return path + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter) + L".download";
}

bool ReplaceFile(const std::wstring& path, const char* data, DWORD length) {
  const std::wstring staging = StagingPath(path);
  FILE* file = _wfopen(staging.c_str(), L"wb");
  if (!file) return false;
  bool written = fwrite(data, 1, length, file) == length;
  written = fclose(file) == 0 && written;
  if (written && MoveFileExW(staging.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
  DeleteFileW(staging.c_str());
  return false;
}

void LogIncomplete(const wchar_t* url, CInetHttpSocket::BodyEnd end) {
  if (end == CInetHttpSocket::kBodyTooLarge) {
    CLogHelper::Log(1, kFunction, L"%ls: body larger than %u bytes", url, kMaxDownloadBytes);
  } else if (end == CInetHttpSocket::kBodyTooSlow) {
    CLogHelper::Log(1, kFunction, L"%ls: body not complete within %u ms", url, kDownloadTimeLimitMs);
  } else {
    CLogHelper::Log(1, kFunction, L"%ls: body broken off", url);
  }
}

// The body of a 200 answer from `address`, or null (logged as `url`) when there is none to keep.
const char* ReadAnswer(CInetHttpSocket& http, const wchar_t* address, const wchar_t* url, DWORD* length) {
  if (!http.OpenUrl(address)) {
    CLogHelper::Log(1, kFunction, L"%ls failed, ec=%u", url, http.LastError());
    return nullptr;
  }
  const DWORD status = http.GetStatusCode();
  if (status != 200) {
    CLogHelper::Log(1, kFunction, L"%ls answered status %u", url, status);
    return nullptr;
  }
  http.LimitBody(kMaxDownloadBytes, kDownloadTimeLimitMs);
  const char* body = http.ReadBody(length);
  if (!http.BodyComplete()) {
    LogIncomplete(url, http.LastBodyEnd());
    return nullptr;
  }
  if (*length == 0) {
    CLogHelper::Log(1, kFunction, L"%ls: empty body", url);
    return nullptr;
  }
  return body;
}

}  // namespace

bool DownloadToFile(const wchar_t* url, const wchar_t* path, const DownloadCheck& accept) {
  if (!url || !*url || !path || !*path) return false;
  CInetHttpSocket http;
  DWORD length = 0;
  // Logged without its query: the address may carry the user's secrets.
  const std::wstring shown = MaskUrlQuery(url);
  const char* body = ReadAnswer(http, url, shown.c_str(), &length);
  if (!body) return false;
  if (accept && !accept(body, length)) {
    CLogHelper::Log(1, kFunction, L"%ls: body of %u bytes refused", shown.c_str(), length);
    return false;
  }
  if (ReplaceFile(path, body, length)) return true;
  CLogHelper::Log(1, kFunction, L"%ls: cannot write %ls", shown.c_str(), path);
  return false;
}
