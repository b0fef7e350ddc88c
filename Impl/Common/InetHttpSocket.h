// The HTTP client of the system over WinINet: GET requests that follow redirects themselves (at
// most kMaxRedirects), form POSTs, the body read into memory or saved to a file with progress
// reports, and the response's headers. One object serves one request at a time and may be
// reused; it keeps the system error of the last failed open or send.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "Platform/kernel/WinTypes.h"
#include "Platform/wininet/WinInet.h"

class CInetHttpSocket {
 public:
  // (total, received): total is the response's Content-Length, 0 when it has none.
  typedef std::function<void(int total, int received)> ProgressCallback;

  static const int kMaxRedirects = 10;
  static const DWORD kConnectTimeoutMs = 15000;
  static const DWORD kReceiveTimeoutMs = 30000;

  explicit CInetHttpSocket(ProgressCallback progress = ProgressCallback());
  ~CInetHttpSocket();
  CInetHttpSocket(const CInetHttpSocket&) = delete;
  CInetHttpSocket& operator=(const CInetHttpSocket&) = delete;

  // GET with redirects followed: 1 when a final response arrived (whatever its status), 0 when
  // the request failed, a redirect had no usable target or the redirects did not end.
  int OpenUrl(const wchar_t* url);
  // POST of the bytes as form data (length -1: a NUL-terminated text), or with the given request
  // headers (CRLF-separated lines) in place of the form's; https by the URL's scheme. 1 when the
  // request was sent and answered.
  int Post(const wchar_t* url, const void* data, int length, const wchar_t* headers = nullptr);
  // The body of the current response, followed by a zero byte; owned by this object until the
  // next read.
  const char* ReadBody(DWORD* length);
  // How the last body read ended: the whole body, a failed read on the way, or a bound of
  // LimitBody reached (the rest is left unread).
  enum BodyEnd { kBodyComplete, kBodyBroken, kBodyTooLarge, kBodyTooSlow };
  BodyEnd LastBodyEnd() const { return bodyEnd_; }
  bool BodyComplete() const { return bodyEnd_ == kBodyComplete; }
  // Bounds for the following body reads (ReadBody, SaveBody) of content from outside: more than
  // maxBytes, or still arriving maxMs of platform time after the read began, ends the read as
  // incomplete. 0 leaves that bound off, as it is for a new object.
  void LimitBody(DWORD maxBytes, DWORD maxMs);
  // From any thread: the body read under way ends as broken after its current part, and so does
  // every later one of this object.
  void Cancel() { cancelled_ = true; }
  // Writes the body to the target path (through a temporary file, renamed when the transfer
  // ended cleanly); the bytes saved, 0 when the file cannot be made or the transfer broke.
  DWORD SaveBody();
  const char* Get(const wchar_t* url, DWORD* length);
  // Downloads to `target`, a file, or a folder (ending in a separator) that receives the URL's
  // file name. True when at least one byte was saved.
  bool GetFile(const wchar_t* url, const wchar_t* target, bool post, const void* data, int length);
  // The raw headers (NUL-separated lines ending with an empty line) of the URL's response.
  const wchar_t* GetRawHeaders(const wchar_t* url);

  DWORD GetContentLength();
  DWORD GetStatusCode();
  std::wstring GetLocation();
  // In the raw headers last queried: the first line holding `name` (any case), or null.
  const wchar_t* FindHeaderLine(const wchar_t* name);
  // The rest of that line after as many characters as `name` has. Always 0.
  int GetHeaderValue(const wchar_t* name, std::wstring& value);
  // The first three-digit run of the "http" line, 0 without one.
  int GetStatusFromHeaders();
  void NotifyProgress(int total, int received);

  DWORD LastError() const { return lastError_; }
  const std::wstring& CurrentUrl() const { return currentUrl_; }
  void SetTargetPath(const std::wstring& path) { targetPath_ = path; }

  // The URL a redirect from `current` to `location` leads to: absolute as given, rooted on the
  // current scheme, host and port, relative against the current path ("../" climbing no higher
  // than its root). False when the current URL cannot be split or the location is empty.
  static bool ResolveLocation(const std::wstring& current, const std::wstring& location, std::wstring& next);

 private:
  void CloseRequest();
  DWORD QueryNumber(DWORD level);
  bool QueryRawHeaders();
  bool StartBody();
  bool ReadChunk(char* buffer, DWORD size, DWORD received, DWORD* read);

  HINTERNET session_ = nullptr;
  HINTERNET request_ = nullptr;
  HINTERNET connection_ = nullptr;
  std::vector<char> body_;
  std::vector<wchar_t> rawHeaders_;
  DWORD lastError_ = 0;
  BodyEnd bodyEnd_ = kBodyBroken;
  DWORD maxBodyBytes_ = 0;
  DWORD maxBodyMs_ = 0;
  DWORD bodyStartMs_ = 0;
  std::atomic<bool> cancelled_{false};
  std::wstring targetPath_;
  ProgressCallback progress_;
  std::wstring currentUrl_;
  std::wstring previousUrl_;
};

// Position of the first occurrence of `pattern` in `text`, compared without case; -1 when
// absent.
int StrFindNoCase(const char* text, const char* pattern);
int WcsFindNoCase(const wchar_t* text, const wchar_t* pattern);
