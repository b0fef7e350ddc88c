#include "Platform/wininet/FtpTransfer.h"

#include <curl/curl.h>

#include <cstdio>
#include <mutex>

#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Files.h"

namespace Platform {
namespace {

const long kConnectTimeoutSeconds = 15;
const long kStallSeconds = 60;

// One transfer: the local file and what the progress callback is told.
struct TransferItem {
  FILE* file = nullptr;
  std::wstring path;
  double total = 0;
  double done = 0;
  const TransferProgress* progress = nullptr;

  TransferItem() = default;
  TransferItem(const TransferItem&) = delete;
  TransferItem& operator=(const TransferItem&) = delete;
  ~TransferItem() {
    if (file) fclose(file);
  }
  void Moved(size_t bytes) {
    done += static_cast<double>(bytes);
    if (*progress) (*progress)(done, total);
  }
};

// The global state is set up once: setting it up and tearing it down around every transfer would
// race between the tasks that transfer at the same time.
void InitCurl() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_ALL); });
}

CURL* OpenTransfer(const std::wstring& url, const FtpLogin& login, const char* protocols) {
  InitCurl();
  CURL* curl = curl_easy_init();
  if (!curl) return nullptr;
  curl_easy_setopt(curl, CURLOPT_URL, WideToUtf8(url).c_str());
  curl_easy_setopt(curl, CURLOPT_USERNAME, login.user.c_str());
  curl_easy_setopt(curl, CURLOPT_PASSWORD, login.password.c_str());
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
  if (!item->file) item->file = _wfopen(item->path.c_str(), L"wb");
  if (!item->file) return 0;
  const size_t written = fwrite(data, size, count, item->file);
  item->Moved(written * size);
  return written;
}

size_t DiscardBlock(char*, size_t size, size_t count, void*) { return size * count; }

double FileSize(FILE* file) {
  if (fseek(file, 0, SEEK_END) != 0) return -1;
  const double size = static_cast<double>(ftell(file));
  return fseek(file, 0, SEEK_SET) == 0 ? size : -1;
}

}  // namespace

bool FtpPutFile(const std::wstring& url, const std::wstring& localPath, const FtpLogin& login,
                const TransferProgress& progress) {
  TransferItem item;
  item.progress = &progress;
  item.file = _wfopen(localPath.c_str(), L"rb");
  if (!item.file) return false;
  item.total = FileSize(item.file);
  // A file that cannot be read must not become an empty upload reported as done.
  if (item.total < 0) return false;
  CURL* curl = OpenTransfer(url, login, "ftp,ftps");
  if (!curl) return false;
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadBlock);
  curl_easy_setopt(curl, CURLOPT_READDATA, &item);
  curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(item.total));
  // Another upload may make the same folder at the same moment: a failed MKD is followed by CWD.
  curl_easy_setopt(curl, CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR_RETRY));
  const CURLcode result = curl_easy_perform(curl);
  curl_easy_cleanup(curl);
  return result == CURLE_OK && item.done == item.total;
}

double RemoteFileSize(const std::wstring& url, const FtpLogin& login) {
  CURL* curl = OpenTransfer(url, login, "ftp,ftps,http,https");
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

bool FtpGetFile(const std::wstring& url, const std::wstring& localPath, double total, const FtpLogin& login,
                const TransferProgress& progress) {
  TransferItem item;
  item.progress = &progress;
  item.path = localPath;
  item.total = total;
  CURL* curl = OpenTransfer(url, login, "ftp,ftps,http,https");
  if (!curl) return false;
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBlock);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &item);
  const CURLcode result = curl_easy_perform(curl);
  curl_easy_cleanup(curl);
  const bool written = item.file && fclose(item.file) == 0;
  item.file = nullptr;
  return result == CURLE_OK && written && item.done > 0;
}

}  // namespace Platform
