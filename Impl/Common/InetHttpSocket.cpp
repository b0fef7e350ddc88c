#include "Common/InetHttpSocket.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <cwctype>

#include "Common/LogHelper.h"
#include "Common/Paths.h"
#include "Common/TextUtil.h"
#include "Platform/kernel/Clock.h"
#include "Platform/kernel/Files.h"
#include "Platform/kernel/LastError.h"

namespace {

const wchar_t kAgent[] = L"Kivo Http Agent QVL";
const wchar_t kFormHeader[] = L"Content-Type: application/x-www-form-urlencoded";

// The file name of a URL's path (query and fragment left out); empty when the URL names none.
std::wstring UrlFileName(const std::wstring& url) {
  const size_t scheme = url.find(L"://");
  const size_t pathStart = url.find(L'/', scheme == std::wstring::npos ? 0 : scheme + 3);
  if (scheme == std::wstring::npos || pathStart == std::wstring::npos) return std::wstring();
  const std::wstring path = url.substr(pathStart, url.find_first_of(L"?#", pathStart) - pathStart);
  const std::wstring name = path.substr(path.rfind(L'/') + 1);
  return name == L"." || name == L".." ? std::wstring() : name;
}

bool EndsWithSeparator(const std::wstring& path) {
  return !path.empty() && (path.back() == L'/' || path.back() == L'\\');
}

// Whether the URL's host part names a port of its own.
bool NamesPort(const std::wstring& url) {
  const size_t start = url.find(L"://") + 3;
  const size_t end = url.find_first_of(L"/?#", start);
  const std::wstring authority = url.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
  return authority.find(L':') != std::wstring::npos;
}

bool ResolveRooted(const std::wstring& current, const std::wstring& location, std::wstring& next) {
  std::wstring host, path, scheme;
  WORD port = 0;
  if (!SplitUrl(current.c_str(), host, path, port, scheme)) return false;
  if (scheme == L"https" && !NamesPort(current)) port = INTERNET_DEFAULT_HTTPS_PORT;
  next = scheme + L"://" + host + L":" + std::to_wstring(port) + location;
  return true;
}

bool ResolveRelative(const std::wstring& current, std::wstring location, std::wstring& next) {
  const size_t scheme = current.find(L"://");
  if (scheme == std::wstring::npos) return false;
  std::wstring base = current.substr(0, current.find_first_of(L"?#", scheme + 3));
  const size_t root = std::min(base.find(L'/', scheme + 3), base.size());
  int cuts = 1;
  for (size_t up = location.find(L"../"); up != std::wstring::npos; up = location.find(L"../")) {
    location.erase(0, up + 3);
    ++cuts;
  }
  for (; cuts > 0; --cuts) {
    const size_t slash = base.rfind(L'/');
    if (slash == std::wstring::npos || slash < root) break;
    base.erase(slash);
  }
  if (location.compare(0, 2, L"./") == 0) location.erase(0, 2);
  next = base + L"/" + location;
  return true;
}

}  // namespace

CInetHttpSocket::CInetHttpSocket(ProgressCallback progress) : progress_(std::move(progress)) {
  session_ = InternetOpenW(kAgent, INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  DWORD connectMs = kConnectTimeoutMs, receiveMs = kReceiveTimeoutMs;
  InternetSetOptionW(session_, INTERNET_OPTION_CONNECT_TIMEOUT, &connectMs, sizeof(connectMs));
  InternetSetOptionW(session_, INTERNET_OPTION_SEND_TIMEOUT, &receiveMs, sizeof(receiveMs));
  InternetSetOptionW(session_, INTERNET_OPTION_RECEIVE_TIMEOUT, &receiveMs, sizeof(receiveMs));
}

CInetHttpSocket::~CInetHttpSocket() {
  if (session_) InternetCloseHandle(session_);
  if (request_) InternetCloseHandle(request_);
  if (connection_) InternetCloseHandle(connection_);
}

void CInetHttpSocket::CloseRequest() {
  if (request_) InternetCloseHandle(request_);
  request_ = nullptr;
}

bool CInetHttpSocket::ResolveLocation(const std::wstring& current, const std::wstring& location, std::wstring& next) {
  if (location.empty()) return false;
  if (location.find(L"://") != std::wstring::npos) {
    next = location;
    return true;
  }
  std::wstring target = location;
  for (wchar_t& c : target)
    if (c == L'\\') c = L'/';
  if (target[0] == L'/') return ResolveRooted(current, target, next);
  return ResolveRelative(current, target, next);
}

int CInetHttpSocket::OpenUrl(const wchar_t* url) {
  currentUrl_ = url ? url : L"";
  for (int redirects = 0;; ++redirects) {
    CloseRequest();
    request_ = InternetOpenUrlW(session_, currentUrl_.c_str(), nullptr, 0, INTERNET_FLAG_NO_AUTO_REDIRECT, 0);
    if (!request_) {
      lastError_ = GetLastError();
      return 0;
    }
    const DWORD status = GetStatusCode();
    std::wstring next;
    // A 3xx without a usable Location is the final answer, read as it came.
    if (status < 300 || status > 399 || !ResolveLocation(currentUrl_, GetLocation(), next)) return 1;
    if (redirects == kMaxRedirects) {
      CloseRequest();
      lastError_ = ERROR_HTTP_REDIRECT_FAILED;
      return 0;
    }
    previousUrl_ = currentUrl_;
    currentUrl_ = next;
  }
}

int CInetHttpSocket::Post(const wchar_t* url, const void* data, int length, const wchar_t* headers) {
  currentUrl_ = url ? url : L"";
  wchar_t host[256] = {0};
  std::vector<wchar_t> path(currentUrl_.size() + 2, L'\0');
  URL_COMPONENTSW parts = {};
  parts.dwStructSize = sizeof(parts);
  parts.lpszHostName = host;
  parts.dwHostNameLength = 256;
  parts.lpszUrlPath = path.data();
  parts.dwUrlPathLength = static_cast<DWORD>(path.size());
  if (!InternetCrackUrlW(currentUrl_.c_str(), 0, 0, &parts)) {
    lastError_ = GetLastError();
    return 0;
  }
  CloseRequest();
  if (connection_) InternetCloseHandle(connection_);
  connection_ = nullptr;
  if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS) {
    lastError_ = ERROR_INTERNET_UNRECOGNIZED_SCHEME;
    return 0;
  }
  DWORD flags = INTERNET_FLAG_NO_CACHE_WRITE;
  if (parts.nScheme == INTERNET_SCHEME_HTTPS) flags |= INTERNET_FLAG_SECURE;
  connection_ = InternetConnectW(session_, host, parts.nPort, nullptr, nullptr, INTERNET_SERVICE_HTTP,
                                 INTERNET_FLAG_NO_CACHE_WRITE, 0);
  LPCWSTR accept[] = {L"*/*", nullptr};
  if (connection_) request_ = HttpOpenRequestW(connection_, L"POST", path.data(), nullptr, nullptr, accept, flags, 0);
  if (!request_) {
    lastError_ = GetLastError();
    return 0;
  }
  const DWORD bytes = length < 0 ? (data ? static_cast<DWORD>(strlen(static_cast<const char*>(data))) : 0)
                                 : static_cast<DWORD>(length);
  const wchar_t* sent = headers ? headers : kFormHeader;
  if (HttpSendRequestW(request_, sent, static_cast<DWORD>(-1), const_cast<void*>(data), bytes)) return 1;
  lastError_ = GetLastError();
  return 0;
}

void CInetHttpSocket::LimitBody(DWORD maxBytes, DWORD maxMs) {
  maxBodyBytes_ = maxBytes;
  maxBodyMs_ = maxMs;
}

// A body announced larger than the bound is not read at all.
bool CInetHttpSocket::StartBody() {
  bodyStartMs_ = GetTickCount();
  bodyEnd_ = kBodyBroken;
  if (!request_) return false;
  if (maxBodyBytes_ && GetContentLength() > maxBodyBytes_) {
    bodyEnd_ = kBodyTooLarge;
    return false;
  }
  return true;
}

// One read of the body after `received` bytes; false when the read failed or a bound was
// reached (bodyEnd_ says which), true with *read 0 at the end of the body.
bool CInetHttpSocket::ReadChunk(char* buffer, DWORD size, DWORD received, DWORD* read) {
  *read = 0;
  if (cancelled_ || !InternetReadFile(request_, buffer, size, read)) return false;
  if (*read == 0) {
    bodyEnd_ = kBodyComplete;
    return true;
  }
  if (maxBodyBytes_ && received + *read > maxBodyBytes_) {
    bodyEnd_ = kBodyTooLarge;
    return false;
  }
  if (maxBodyMs_ && GetTickCount() - bodyStartMs_ >= maxBodyMs_) {
    bodyEnd_ = kBodyTooSlow;
    return false;
  }
  return true;
}

const char* CInetHttpSocket::ReadBody(DWORD* length) {
  const int total = static_cast<int>(GetContentLength());
  body_.assign(8193, 0);
  DWORD size = 0, read = 0;
  if (StartBody()) {
    while (ReadChunk(&body_[size], 8191, size, &read) && read > 0) {
      size += read;
      NotifyProgress(total, static_cast<int>(size));
      body_.resize(size + 8192, 0);
    }
  }
  // A read cut off by a bound leaves its bytes behind the body.
  body_[size] = 0;
  if (length) *length = size;
  return body_.data();
}

DWORD CInetHttpSocket::SaveBody() {
  if (targetPath_.empty() || !StartBody()) return 0;
  const std::wstring staging = targetPath_ + L".part";
  FILE* file = _wfopen(staging.c_str(), L"wb");
  if (!file) return 0;
  const int total = static_cast<int>(GetContentLength());
  DWORD count = 0, read = 0;
  bool ok = true;
  char block[4096];
  while ((ok = ReadChunk(block, sizeof(block), count, &read)) && read > 0) {
    if (fwrite(block, 1, read, file) != read) {
      ok = false;
      break;
    }
    count += read;
    NotifyProgress(total, static_cast<int>(count));
  }
  ok = fclose(file) == 0 && ok && count > 0;
  NotifyProgress(total, static_cast<int>(count));
  // A broken transfer or an empty body leaves what the target held.
  if (ok && MoveFileExW(staging.c_str(), targetPath_.c_str(), MOVEFILE_REPLACE_EXISTING)) return count;
  DeleteFileW(staging.c_str());
  return 0;
}

const char* CInetHttpSocket::Get(const wchar_t* url, DWORD* length) {
  OpenUrl(url);
  return ReadBody(length);
}

bool CInetHttpSocket::GetFile(const wchar_t* url, const wchar_t* target, bool post, const void* data, int length) {
  if (!url || !target) return false;
  if (!(post ? Post(url, data, length) : OpenUrl(url))) return false;
  DebugPrintf(L"CInetHttpSocket::GetFile()-start:%ls-----------\r\n", currentUrl_.c_str());
  // An error page is not the file that was asked for.
  const DWORD status = GetStatusCode();
  if (status < 200 || status > 299) return false;
  const std::wstring folder = target;
  if (!EndsWithSeparator(folder) && !GetFileNameFromPath(target).empty()) {
    targetPath_ = folder;
  } else {
    const std::wstring name = UrlFileName(url);
    if (name.empty()) return false;
    targetPath_ = folder + (EndsWithSeparator(folder) ? L"" : L"/") + name;
  }
  if (SaveBody() < 1) return false;
  DebugPrintf(L"CInetHttpSocket::GetFile()-Save End:%ls-----------\r\n", targetPath_.c_str());
  return true;
}

DWORD CInetHttpSocket::QueryNumber(DWORD level) {
  DWORD value = 0, size = sizeof(value);
  if (!request_ || !HttpQueryInfoW(request_, level | HTTP_QUERY_FLAG_NUMBER, &value, &size, nullptr)) return 0;
  return value;
}

DWORD CInetHttpSocket::GetContentLength() { return QueryNumber(HTTP_QUERY_CONTENT_LENGTH); }

DWORD CInetHttpSocket::GetStatusCode() { return QueryNumber(HTTP_QUERY_STATUS_CODE); }

std::wstring CInetHttpSocket::GetLocation() {
  wchar_t location[512] = {0};
  DWORD size = sizeof(location);
  if (!request_ || !HttpQueryInfoW(request_, HTTP_QUERY_LOCATION, location, &size, nullptr)) return std::wstring();
  return location;
}

bool CInetHttpSocket::QueryRawHeaders() {
  DWORD size = 0;
  rawHeaders_.clear();
  if (!request_) return false;
  HttpQueryInfoW(request_, HTTP_QUERY_RAW_HEADERS, nullptr, &size, nullptr);
  if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0) return false;
  size *= 2;
  rawHeaders_.assign(size / sizeof(wchar_t) + 1, L'\0');
  return HttpQueryInfoW(request_, HTTP_QUERY_RAW_HEADERS, rawHeaders_.data(), &size, nullptr) != 0;
}

const wchar_t* CInetHttpSocket::GetRawHeaders(const wchar_t* url) {
  if (!OpenUrl(url) || !QueryRawHeaders()) {
    rawHeaders_.clear();
    return nullptr;
  }
  return rawHeaders_.data();
}

const wchar_t* CInetHttpSocket::FindHeaderLine(const wchar_t* name) {
  if (rawHeaders_.empty() || !name) return nullptr;
  for (const wchar_t* line = rawHeaders_.data(); *line; line += wcslen(line) + 1)
    if (WcsFindNoCase(line, name) >= 0) return line;
  return nullptr;
}

int CInetHttpSocket::GetHeaderValue(const wchar_t* name, std::wstring& value) {
  const wchar_t* line = FindHeaderLine(name);
  if (line) value = wcslen(line) >= wcslen(name) ? line + wcslen(name) : L"";
  return 0;
}

int CInetHttpSocket::GetStatusFromHeaders() {
  const wchar_t* line = FindHeaderLine(L"http");
  if (!line) return 0;
  for (size_t i = 0; line[i] && line[i + 1] && line[i + 2]; ++i) {
    if (iswdigit(line[i]) && iswdigit(line[i + 1]) && iswdigit(line[i + 2]))
      return (line[i] - L'0') * 100 + (line[i + 1] - L'0') * 10 + (line[i + 2] - L'0');
  }
  return 0;
}

void CInetHttpSocket::NotifyProgress(int total, int received) {
  if (progress_) progress_(total, received);
}

int StrFindNoCase(const char* text, const char* pattern) {
  if (!text || !pattern) return -1;
  std::string a(text), b(pattern);
  for (char& c : a) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  for (char& c : b) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  const size_t at = a.find(b);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int WcsFindNoCase(const wchar_t* text, const wchar_t* pattern) {
  if (!text || !pattern) return -1;
  std::wstring a(text), b(pattern);
  for (wchar_t& c : a) c = static_cast<wchar_t>(towupper(c));
  for (wchar_t& c : b) c = static_cast<wchar_t>(towupper(c));
  const size_t at = a.find(b);
  return at == std::wstring::npos ? -1 : static_cast<int>(at);
}
