// One HTTP exchange on libcurl, driven by the caller's thread: Start sends the request and
// returns once the response's headers are in; Read hands out the body as it arrives. The body
// waits in a bounded buffer (the transfer pauses while it is full), so a large download never
// sits in memory whole.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Platform/kernel/WinTypes.h"

typedef void CURL;
typedef void CURLM;
struct curl_slist;

namespace Platform {

struct InternetTimeouts {
  DWORD connectMs = 60000;
  DWORD sendMs = 30000;
  DWORD receiveMs = 30000;
};

struct HttpRequestSpec {
  std::string url;
  std::string method = "GET";
  std::string agent;
  std::vector<std::string> headers;  // "Name: value" lines
  std::string body;
  bool followRedirects = true;
  InternetTimeouts timeouts;
};

class HttpTransfer {
 public:
  HttpTransfer();
  ~HttpTransfer();
  HttpTransfer(const HttpTransfer&) = delete;
  HttpTransfer& operator=(const HttpTransfer&) = delete;

  // 0 once the response's headers arrived, else a WinINet error number.
  DWORD Start(const HttpRequestSpec& params);
  // 0 with *read bytes (0 at the end of the body), else an error number.
  DWORD Read(void* buffer, DWORD size, DWORD* read);

  // The final response: status line first, then the header lines, without line ends.
  const std::vector<std::string>& HeaderLines() const { return lines_; }
  // The number of the status line, 0 before one arrived.
  int Status() const;
  void SetTimeouts(const InternetTimeouts& timeouts) { params_.timeouts = timeouts; }

 private:
  static size_t OnHeader(char* data, size_t size, size_t count, void* self);
  static size_t OnBody(char* data, size_t size, size_t count, void* self);
  static int OnProgress(void* self, int64_t dlTotal, int64_t dlNow, int64_t ulTotal, int64_t ulNow);
  static int OnConnected(void* self, char*, char*, int, int);

  void Configure();
  DWORD Pump(const std::function<bool()>& enough);
  void CollectDone();
  uint64_t IdleLimitMs() const;
  bool HasHeader(const char* name) const;
  size_t Pending() const { return pending_.size() - pendingOffset_; }

  HttpRequestSpec params_;
  CURL* easy_ = nullptr;
  CURLM* multi_ = nullptr;
  curl_slist* headerList_ = nullptr;
  std::vector<std::string> lines_;
  std::string pending_;
  size_t pendingOffset_ = 0;
  bool headersDone_ = false;
  bool done_ = false;
  bool paused_ = false;
  bool connected_ = false;
  DWORD error_ = 0;
  uint64_t lastActivityMs_ = 0;
  int64_t lastDown_ = 0;
  int64_t lastUp_ = 0;
};

// The WinINet error number for a libcurl result.
DWORD InternetErrorFromCurl(int code);
// The CA file set with SetInternetTrustedCaFile, empty for the system's list.
std::string TrustedCaFile();

}  // namespace Platform
