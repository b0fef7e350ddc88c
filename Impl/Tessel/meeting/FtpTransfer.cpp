#include "Tessel/meeting/FtpTransfer.h"

#include <curl/curl.h>

#include <cstdio>
#include <mutex>

#include "Common/ConfigMgr.h"
#include "Common/Paths.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Files.h"
#include "Platform/kernel/Guid.h"
#include "Platform/kernel/SystemInfo.h"

namespace {

const size_t kMaxUrl = 260;
const long kConnectTimeoutSeconds = 15;
// A transfer that moves less than a byte a second for this long has stalled.
const long kStallSeconds = 60;

// One transfer: the local file and what the progress callback is told.
struct TransferItem {
  std::wstring localPath;
  std::wstring remoteUrl;
  FILE* file = nullptr;
  double total = 0;
  double done = 0;
  void* context = nullptr;
  FtpProgress progress = nullptr;

  TransferItem() = default;
  TransferItem(const TransferItem&) = delete;
  TransferItem& operator=(const TransferItem&) = delete;
  ~TransferItem() {
    if (file) fclose(file);
  }
  void Moved(size_t bytes) {
    done += static_cast<double>(bytes);
    if (progress) progress(done, total, context);
  }
};

// The global state is set up once: setting it up and tearing it down around every transfer would
// race between the tasks that transfer at the same time.
void InitCurl() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_ALL); });
}

// A login setting of section [ftp]; the default stands also when no configuration is loaded.
std::string Setting(const wchar_t* key, const wchar_t* defaultValue) {
  const std::wstring value = GetAppConfig()->GetString(L"ftp", key, defaultValue);
  return Platform::WideToUtf8(value.empty() ? defaultValue : value);
}

// An easy handle with what every transfer shares: the login from the settings, no verbose trace
// (it would print the login), only the file-transfer protocols, no redirects, bounded waits.
CURL* OpenTransfer(const std::wstring& url, const char* protocols) {
  InitCurl();
  CURL* curl = curl_easy_init();
  if (!curl) return nullptr;
  const std::string user = Setting(L"user", L"anonymous");
  const std::string password = Setting(L"password", L"anonymous@");
  curl_easy_setopt(curl, CURLOPT_URL, Platform::WideToUtf8(url).c_str());
  curl_easy_setopt(curl, CURLOPT_USERNAME, user.c_str());
  curl_easy_setopt(curl, CURLOPT_PASSWORD, password.c_str());
  curl_easy_setopt(curl, CURLOPT_VERBOSE, 0L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, protocols);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
  return curl;
}

size_t ReadBlock(char* buffer, size_t size, size_t count, void* data) {
  auto* item = static_cast<TransferItem*>(data);
  const size_t read = fread(buffer, size, count, item->file);
  item->Moved(read * size);
  return read;
}

size_t WriteBlock(char* data, size_t size, size_t count, void* user) {
  auto* item = static_cast<TransferItem*>(user);
  if (!item->file) item->file = _wfopen(item->localPath.c_str(), L"wb");
  if (!item->file) return 0;
  const size_t written = fwrite(data, size, count, item->file);
  item->Moved(written * size);
  return written;
}

size_t DiscardBlock(char*, size_t size, size_t count, void*) { return size * count; }

// The extension of the file name itself, so that a dot in a folder name is not taken for one.
std::wstring NameExtension(const wchar_t* path) {
  const std::wstring name = GetFileNameFromPath(path);
  const size_t dot = name.rfind(L'.');
  return dot == std::wstring::npos ? std::wstring() : name.substr(dot + 1);
}

std::wstring NewGuidText() {
  GUID guid{};
  if (CoCreateGuid(&guid) != S_OK) return std::wstring();
  wchar_t text[64];
  swprintf(text, 64, L"%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", guid.Data1, guid.Data2, guid.Data3,
           guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6],
           guid.Data4[7]);
  return text;
}

// Empty when no unique name can be had (reusing one would overwrite another upload) or the URL
// would not fit.
std::wstring RemoteUrl(const wchar_t* server, const wchar_t* localPath, const SYSTEMTIME& date) {
  const std::wstring guid = NewGuidText();
  if (guid.empty()) return std::wstring();
  wchar_t day[16];
  swprintf(day, 16, L"%04d-%02d-%02d", date.wYear, date.wMonth, date.wDay);
  const std::wstring url =
      L"ftp://" + std::wstring(server) + L"/uploaddatadir/" + day + L"/" + guid + L"." + NameExtension(localPath);
  return url.size() < kMaxUrl ? url : std::wstring();
}

double FileSize(const std::wstring& path) {
  FILE* file = _wfopen(path.c_str(), L"rb");
  if (!file) return -1;
  double size = -1;
  if (fseek(file, 0, SEEK_END) == 0) size = static_cast<double>(ftell(file));
  fclose(file);
  return size;
}

// The size the server reports, 0 when it tells none.
double RemoteSize(const std::wstring& url) {
  CURL* curl = OpenTransfer(url, "ftp,ftps,http,https");
  if (!curl) return 0;
  curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, DiscardBlock);
  curl_off_t size = 0;
  if (curl_easy_perform(curl) != CURLE_OK || curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size) != CURLE_OK) {
    size = 0;
  }
  curl_easy_cleanup(curl);
  return size > 0 ? static_cast<double>(size) : 0;
}

bool IsUsableFileName(const std::wstring& name) { return !name.empty() && name != L"." && name != L".."; }

}  // namespace

std::wstring FtpUploadFile(const wchar_t* server, const wchar_t* localPath, FtpProgress progress, void* context,
                           const SYSTEMTIME* date) {
  if (!server || !*server || !localPath || !*localPath) return std::wstring();
  SYSTEMTIME today{};
  if (!date) GetLocalTime(&today);
  TransferItem item;
  item.progress = progress;
  item.context = context;
  item.localPath = localPath;
  item.total = FileSize(item.localPath);
  item.remoteUrl = RemoteUrl(server, localPath, date ? *date : today);
  // A file that cannot be read must not become an empty upload reported as done.
  if (item.total < 0 || item.remoteUrl.empty()) return std::wstring();
  item.file = _wfopen(item.localPath.c_str(), L"rb");
  if (!item.file) return std::wstring();
  CURL* curl = OpenTransfer(item.remoteUrl, "ftp,ftps");
  if (!curl) return std::wstring();
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadBlock);
  curl_easy_setopt(curl, CURLOPT_READDATA, &item);
  curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(item.total));
  // Another upload may make the day's folder at the same moment: a failed MKD is followed by CWD.
  curl_easy_setopt(curl, CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR_RETRY));
  const CURLcode result = curl_easy_perform(curl);
  curl_easy_cleanup(curl);
  if (result != CURLE_OK || item.done != item.total) return std::wstring();
  return item.remoteUrl;
}

std::wstring FtpDownloadFile(const wchar_t* url, FtpProgress progress, void* context) {
  if (!url || !*url) return std::wstring();
  const std::wstring name = GetFileNameFromPath(url);
  const std::wstring folder = GetTempFolder();
  if (!IsUsableFileName(name) || folder.empty()) return std::wstring();
  const std::wstring localPath = folder + name;
  if (GetFileLength(localPath.c_str()) > 0) return localPath;

  const double size = RemoteSize(url);
  if (size <= 0) return std::wstring();
  TransferItem item;
  item.progress = progress;
  item.context = context;
  item.remoteUrl = url;
  item.total = size;
  // Written under a staging name, so a broken transfer never passes for the cached file.
  item.localPath = localPath + L".part";
  CURL* curl = OpenTransfer(item.remoteUrl, "ftp,ftps,http,https");
  if (!curl) return std::wstring();
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBlock);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &item);
  const CURLcode result = curl_easy_perform(curl);
  curl_easy_cleanup(curl);
  const bool written = item.file && fclose(item.file) == 0;
  item.file = nullptr;
  if (result == CURLE_OK && written && item.done > 0 &&
      MoveFileExW(item.localPath.c_str(), localPath.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    return localPath;
  }
  DeleteFileW(item.localPath.c_str());
  return std::wstring();
}
