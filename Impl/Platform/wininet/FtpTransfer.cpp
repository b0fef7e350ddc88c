#include "Platform/wininet/FtpTransfer.h"

#include <curl/curl.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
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

struct UrlParts {
  std::string scheme;
  std::string host;
  long port = 0;
};

// The scheme and host in lower case and the port (the scheme's own when none is written).
bool ParseUrl(const std::string& url, UrlParts* parts) {
  CURLU* handle = curl_url();
  if (!handle) return false;
  char* scheme = nullptr;
  char* host = nullptr;
  char* port = nullptr;
  const bool parsed = curl_url_set(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
                      curl_url_get(handle, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
                      curl_url_get(handle, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
                      curl_url_get(handle, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK;
  if (parsed) {
    parts->scheme = scheme;
    parts->host = host;
    for (char& c : parts->scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : parts->host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    parts->port = std::strtol(port, nullptr, 10);
  }
  curl_free(scheme);
  curl_free(host);
  curl_free(port);
  curl_url_cleanup(handle);
  return parsed;
}

bool IsFtpScheme(const std::string& scheme) { return scheme == "ftp" || scheme == "ftps"; }

CURL* OpenTransfer(const std::wstring& url, const FtpLogin& login, const char* protocols) {
  InitCurl();
  const std::string address = WideToUtf8(url);
  UrlParts parts;
  if (!ParseUrl(address, &parts)) return nullptr;
  CURL* curl = curl_easy_init();
  if (!curl) return nullptr;
  curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
  // The login belongs to the file-transfer session: a web server is never handed it.
  if (IsFtpScheme(parts.scheme)) {
    curl_easy_setopt(curl, CURLOPT_USERNAME, login.user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, login.password.c_str());
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
  }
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

bool IsFtpUrlOfServer(const std::wstring& url, const std::wstring& server) {
  UrlParts address, own;
  if (server.empty() || !ParseUrl(WideToUtf8(url), &address) || !IsFtpScheme(address.scheme)) return false;
  if (!ParseUrl("ftp://" + WideToUtf8(server) + "/", &own)) return false;
  return address.host == own.host && address.port == own.port;
}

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
  if (result != CURLE_OK || !written) return false;
  // A connection that ended early without the server saying so is no whole file; without a size
  // the body's end is the file's.
  return total > 0 ? item.done == total : item.done > 0;
}

}  // namespace Platform
