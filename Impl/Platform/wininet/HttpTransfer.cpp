#include "Platform/wininet/HttpTransfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "Platform/kernel/Clock.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/wininet/WinInet.h"

namespace Platform {
namespace {

// Body bytes held for the reader before the transfer pauses.
const size_t kPendingLimit = 256 * 1024;
// Longest real-time sleep between looks at the platform clock.
const long kPollSliceMs = 50;
const long kMaxRedirects = 10;

std::mutex& CaLock() {
  static std::mutex lock;
  return lock;
}

std::string& CaFile() {
  static std::string file;
  return file;
}

bool StartsWithNoCase(const std::string& text, const char* prefix) {
  return strncasecmp(text.c_str(), prefix, strlen(prefix)) == 0;
}

}  // namespace

void SetInternetTrustedCaFile(const std::wstring& pemFile) {
  const std::string file = WideToUtf8(pemFile);
  std::lock_guard<std::mutex> guard(CaLock());
  CaFile() = file;
}

std::string TrustedCaFile() {
  std::lock_guard<std::mutex> guard(CaLock());
  return CaFile();
}

DWORD InternetErrorFromCurl(int code) {
  switch (code) {
    case CURLE_OK: return 0;
    case CURLE_UNSUPPORTED_PROTOCOL: return ERROR_INTERNET_UNRECOGNIZED_SCHEME;
    case CURLE_URL_MALFORMAT: return ERROR_INTERNET_INVALID_URL;
    case CURLE_COULDNT_RESOLVE_HOST: return ERROR_INTERNET_NAME_NOT_RESOLVED;
    case CURLE_COULDNT_CONNECT: return ERROR_INTERNET_CANNOT_CONNECT;
    case CURLE_OPERATION_TIMEDOUT: return ERROR_INTERNET_TIMEOUT;
    case CURLE_PEER_FAILED_VERIFICATION: return ERROR_INTERNET_INVALID_CA;
    case CURLE_SSL_CONNECT_ERROR: return ERROR_INTERNET_SECURITY_CHANNEL_ERROR;
    case CURLE_TOO_MANY_REDIRECTS: return ERROR_HTTP_REDIRECT_FAILED;
    case CURLE_GOT_NOTHING:
    case CURLE_WEIRD_SERVER_REPLY: return ERROR_HTTP_INVALID_SERVER_RESPONSE;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR: return ERROR_INTERNET_CONNECTION_RESET;
    case CURLE_PARTIAL_FILE: return ERROR_INTERNET_CONNECTION_ABORTED;
    default: return ERROR_INTERNET_INTERNAL_ERROR;
  }
}

HttpTransfer::HttpTransfer() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpTransfer::~HttpTransfer() {
  if (multi_ && easy_) curl_multi_remove_handle(multi_, easy_);
  if (easy_) curl_easy_cleanup(easy_);
  if (multi_) curl_multi_cleanup(multi_);
  if (headerList_) curl_slist_free_all(headerList_);
}

void HttpTransfer::Configure() {
  curl_easy_setopt(easy_, CURLOPT_URL, params_.url.c_str());
  curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy_, CURLOPT_PROXY, "");
  curl_easy_setopt(easy_, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
  const std::string ca = TrustedCaFile();
  if (!ca.empty()) curl_easy_setopt(easy_, CURLOPT_CAINFO, ca.c_str());
  if (!params_.agent.empty()) curl_easy_setopt(easy_, CURLOPT_USERAGENT, params_.agent.c_str());
  curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, params_.followRedirects ? 1L : 0L);
  curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, kMaxRedirects);

  if (params_.method == "POST") {
    curl_easy_setopt(easy_, CURLOPT_POST, 1L);
    curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(params_.body.size()));
    curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, params_.body.data());
  } else if (params_.method == "HEAD") {
    curl_easy_setopt(easy_, CURLOPT_NOBODY, 1L);
  } else if (params_.method != "GET") {
    curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, params_.method.c_str());
  }
  headerList_ = curl_slist_append(headerList_, "Expect:");
  for (const std::string& line : params_.headers) headerList_ = curl_slist_append(headerList_, line.c_str());
  curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headerList_);

  curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &HttpTransfer::OnHeader);
  curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &HttpTransfer::OnBody);
  curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, &HttpTransfer::OnProgress);
  curl_easy_setopt(easy_, CURLOPT_XFERINFODATA, this);
  curl_easy_setopt(easy_, CURLOPT_PREREQFUNCTION, &HttpTransfer::OnConnected);
  curl_easy_setopt(easy_, CURLOPT_PREREQDATA, this);
}

DWORD HttpTransfer::Start(const HttpRequestSpec& params) {
  if (easy_) return ERROR_INTERNET_INTERNAL_ERROR;  // one exchange per object
  params_ = params;
  easy_ = curl_easy_init();
  multi_ = curl_multi_init();
  if (!easy_ || !multi_) return ERROR_INTERNET_INTERNAL_ERROR;
  Configure();
  if (curl_multi_add_handle(multi_, easy_) != CURLM_OK) return ERROR_INTERNET_INTERNAL_ERROR;
  lastActivityMs_ = GetClock().NowMs();
  return Pump([this] { return headersDone_; });
}

DWORD HttpTransfer::Read(void* buffer, DWORD size, DWORD* read) {
  *read = 0;
  if (!easy_) return ERROR_INTERNET_INTERNAL_ERROR;
  if (Pending() == 0 && !done_) {
    if (paused_) {
      paused_ = false;
      curl_easy_pause(easy_, CURLPAUSE_CONT);
    }
    const DWORD error = Pump([this] { return Pending() > 0; });
    if (error && Pending() == 0) return error;
  }
  if (Pending() == 0) return error_;
  const size_t n = std::min<size_t>(size, Pending());
  memcpy(buffer, pending_.data() + pendingOffset_, n);
  pendingOffset_ += n;
  if (pendingOffset_ == pending_.size()) {
    pending_.clear();
    pendingOffset_ = 0;
  }
  *read = static_cast<DWORD>(n);
  return 0;
}

int HttpTransfer::Status() const {
  if (lines_.empty()) return 0;
  const std::string& line = lines_.front();
  const size_t blank = line.find(' ');
  return blank == std::string::npos ? 0 : atoi(line.c_str() + blank + 1);
}

uint64_t HttpTransfer::IdleLimitMs() const {
  if (!connected_) return params_.timeouts.connectMs;
  if (lastUp_ < static_cast<int64_t>(params_.body.size())) return params_.timeouts.sendMs;
  return params_.timeouts.receiveMs;
}

// Runs the transfer on this thread until `enough` holds, the transfer ends, or no byte moved
// for longer than the phase's time-out. A time-out or failure ends the exchange for good.
DWORD HttpTransfer::Pump(const std::function<bool()>& enough) {
  const Clock& clock = GetClock();
  struct Counted {
    const Clock& c;
    explicit Counted(const Clock& clock) : c(clock) { c.WaitBegins(); }
    ~Counted() { c.WaitEnds(); }
  } counted(clock);
  for (;;) {
    if (done_) return error_;
    int running = 0;
    if (curl_multi_perform(multi_, &running) != CURLM_OK) return error_ = ERROR_INTERNET_INTERNAL_ERROR;
    CollectDone();
    if (enough()) return 0;
    if (done_) return error_;
    const uint64_t now = clock.NowMs();
    const uint64_t limit = IdleLimitMs();
    if (now - lastActivityMs_ >= limit) {
      curl_multi_remove_handle(multi_, easy_);
      done_ = true;
      return error_ = ERROR_INTERNET_TIMEOUT;
    }
    long slice = kPollSliceMs;
    long curlWait = -1;
    curl_multi_timeout(multi_, &curlWait);
    if (curlWait >= 0) slice = std::min(slice, curlWait);
    slice = std::min<long>(slice, static_cast<long>(limit - (now - lastActivityMs_)));
    curl_multi_poll(multi_, nullptr, 0, static_cast<int>(slice), nullptr);
  }
}

void HttpTransfer::CollectDone() {
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    done_ = true;
    error_ = InternetErrorFromCurl(message->data.result);
  }
}

bool HttpTransfer::HasHeader(const char* name) const {
  for (size_t i = 1; i < lines_.size(); ++i)
    if (StartsWithNoCase(lines_[i], name)) return true;
  return false;
}

size_t HttpTransfer::OnHeader(char* data, size_t size, size_t count, void* self) {
  auto* t = static_cast<HttpTransfer*>(self);
  const size_t bytes = size * count;
  t->lastActivityMs_ = GetClock().NowMs();
  std::string line(data, bytes);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  if (StartsWithNoCase(line, "HTTP/")) {
    t->lines_.clear();  // a new response: after an interim one or a followed redirect
    t->lines_.push_back(line);
    return bytes;
  }
  if (!line.empty()) {
    t->lines_.push_back(line);
    return bytes;
  }
  const int status = t->Status();
  const bool followed = t->params_.followRedirects && status >= 300 && status < 400 && t->HasHeader("Location:");
  if (status >= 200 && !followed) t->headersDone_ = true;
  return bytes;
}

size_t HttpTransfer::OnBody(char* data, size_t size, size_t count, void* self) {
  auto* t = static_cast<HttpTransfer*>(self);
  if (t->Pending() >= kPendingLimit) {
    t->paused_ = true;
    return CURL_WRITEFUNC_PAUSE;  // libcurl hands the same bytes again after the pause
  }
  t->headersDone_ = true;
  t->lastActivityMs_ = GetClock().NowMs();
  t->pending_.append(data, size * count);
  return size * count;
}

int HttpTransfer::OnProgress(void* self, int64_t, int64_t dlNow, int64_t, int64_t ulNow) {
  auto* t = static_cast<HttpTransfer*>(self);
  if (dlNow != t->lastDown_ || ulNow != t->lastUp_) t->lastActivityMs_ = GetClock().NowMs();
  t->lastDown_ = dlNow;
  t->lastUp_ = ulNow;
  return 0;
}

int HttpTransfer::OnConnected(void* self, char*, char*, int, int) {
  auto* t = static_cast<HttpTransfer*>(self);
  t->connected_ = true;
  t->lastActivityMs_ = GetClock().NowMs();
  return CURL_PREREQFUNC_OK;
}

}  // namespace Platform
