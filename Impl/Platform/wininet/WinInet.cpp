#include "Platform/wininet/WinInet.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Handles.h"
#include "Platform/kernel/LastError.h"
#include "Platform/wininet/HttpTransfer.h"

namespace Platform {
namespace {

struct InternetObject : KernelObject {
  std::mutex lock;
  InternetTimeouts timeouts;
  std::string agent;
};

struct Session : InternetObject {};

struct Connection : InternetObject {
  std::string host;
  INTERNET_PORT port = 0;
};

struct Request : InternetObject {
  HttpRequestSpec params;
  HttpTransfer transfer;
  bool sent = false;
};

template <class T>
std::shared_ptr<T> Lookup(HINTERNET handle) {
  std::shared_ptr<T> object = LookupHandleAs<T>(handle);
  if (!object) SetLastError(LookupHandle(handle) ? ERROR_INTERNET_INCORRECT_HANDLE_TYPE : ERROR_INVALID_HANDLE);
  return object;
}

std::string Narrow(LPCWSTR text, DWORD length = static_cast<DWORD>(-1)) {
  if (!text) return std::string();
  return WideToUtf8(length == static_cast<DWORD>(-1) ? std::wstring(text) : std::wstring(text, length));
}

// Splits "A: b\r\nC: d" into its lines.
void AppendHeaderLines(const std::string& block, std::vector<std::string>& lines) {
  size_t start = 0;
  while (start < block.size()) {
    size_t end = block.find_first_of("\r\n", start);
    if (end == std::string::npos) end = block.size();
    if (end > start) lines.push_back(block.substr(start, end - start));
    start = end + 1;
  }
}

bool IsWebScheme(const std::string& url) {
  return url.compare(0, 7, "http://") == 0 || url.compare(0, 8, "https://") == 0;
}

HINTERNET Fail(DWORD error) {
  SetLastError(error);
  return nullptr;
}

}  // namespace
}  // namespace Platform

using namespace Platform;

HINTERNET InternetOpenW(LPCWSTR agent, DWORD, LPCWSTR, LPCWSTR, DWORD) {
  auto session = std::make_shared<Session>();
  session->agent = Narrow(agent);
  return RegisterHandle(session);
}

HINTERNET InternetOpenUrlW(HINTERNET sessionHandle, LPCWSTR url, LPCWSTR headers, DWORD headersLength, DWORD flags,
                           DWORD_PTR) {
  auto session = Lookup<Session>(sessionHandle);
  if (!session) return nullptr;
  if (!url || !*url) return Fail(ERROR_INTERNET_INVALID_URL);
  auto request = std::make_shared<Request>();
  request->params.url = Narrow(url);
  if (!IsWebScheme(request->params.url)) return Fail(ERROR_INTERNET_UNRECOGNIZED_SCHEME);
  {
    std::lock_guard<std::mutex> guard(session->lock);
    request->params.agent = session->agent;
    request->timeouts = session->timeouts;
  }
  request->params.timeouts = request->timeouts;
  request->params.followRedirects = (flags & INTERNET_FLAG_NO_AUTO_REDIRECT) == 0;
  AppendHeaderLines(Narrow(headers, headersLength), request->params.headers);
  const DWORD error = request->transfer.Start(request->params);
  if (error) return Fail(error);
  request->sent = true;
  return RegisterHandle(request);
}

HINTERNET InternetConnectW(HINTERNET sessionHandle, LPCWSTR host, INTERNET_PORT port, LPCWSTR, LPCWSTR,
                           DWORD service, DWORD, DWORD_PTR) {
  auto session = Lookup<Session>(sessionHandle);
  if (!session) return nullptr;
  if (service != INTERNET_SERVICE_HTTP || !host || !*host) return Fail(ERROR_INVALID_PARAMETER);
  auto connection = std::make_shared<Connection>();
  connection->host = Narrow(host);
  connection->port = port;
  std::lock_guard<std::mutex> guard(session->lock);
  connection->agent = session->agent;
  connection->timeouts = session->timeouts;
  return RegisterHandle(connection);
}

HINTERNET HttpOpenRequestW(HINTERNET connectionHandle, LPCWSTR verb, LPCWSTR path, LPCWSTR, LPCWSTR, LPCWSTR*,
                           DWORD flags, DWORD_PTR) {
  auto connection = Lookup<Connection>(connectionHandle);
  if (!connection) return nullptr;
  const bool secure = (flags & INTERNET_FLAG_SECURE) != 0;
  INTERNET_PORT port = connection->port;
  if (port == INTERNET_INVALID_PORT_NUMBER) port = secure ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT;
  std::string host = connection->host;
  if (host.find(':') != std::string::npos) host = "[" + host + "]";
  std::string target = path && *path ? Narrow(path) : "/";
  if (target[0] != '/') target = "/" + target;
  auto request = std::make_shared<Request>();
  request->params.url = (secure ? "https://" : "http://") + host + ":" + std::to_string(port) + target;
  request->params.method = verb && *verb ? Narrow(verb) : "GET";
  request->params.followRedirects = (flags & INTERNET_FLAG_NO_AUTO_REDIRECT) == 0;
  std::lock_guard<std::mutex> guard(connection->lock);
  request->params.agent = connection->agent;
  request->timeouts = connection->timeouts;
  return RegisterHandle(request);
}

BOOL HttpSendRequestW(HINTERNET requestHandle, LPCWSTR headers, DWORD headersLength, LPVOID optional,
                      DWORD optionalLength) {
  auto request = Lookup<Request>(requestHandle);
  if (!request) return FALSE;
  std::lock_guard<std::mutex> guard(request->lock);
  if (request->sent) {
    SetLastError(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);  // one exchange per request handle
    return FALSE;
  }
  AppendHeaderLines(Narrow(headers, headersLength), request->params.headers);
  if (optional && optionalLength) request->params.body.assign(static_cast<const char*>(optional), optionalLength);
  request->params.timeouts = request->timeouts;
  request->sent = true;
  const DWORD error = request->transfer.Start(request->params);
  if (!error) return TRUE;
  SetLastError(error);
  return FALSE;
}

BOOL InternetReadFile(HINTERNET requestHandle, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead) {
  if (bytesRead) *bytesRead = 0;
  auto request = Lookup<Request>(requestHandle);
  if (!request) return FALSE;
  if (!buffer || !bytesRead) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> guard(request->lock);
  const DWORD error = request->transfer.Read(buffer, bytesToRead, bytesRead);
  if (!error) return TRUE;
  SetLastError(error);
  return FALSE;
}

BOOL InternetSetOptionW(HINTERNET handle, DWORD option, LPVOID buffer, DWORD bufferLength) {
  auto object = Lookup<InternetObject>(handle);
  if (!object) return FALSE;
  if (!buffer || bufferLength < sizeof(DWORD)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  const DWORD value = *static_cast<const DWORD*>(buffer);
  std::lock_guard<std::mutex> guard(object->lock);
  switch (option) {
    case INTERNET_OPTION_CONNECT_TIMEOUT: object->timeouts.connectMs = value; break;
    case INTERNET_OPTION_SEND_TIMEOUT: object->timeouts.sendMs = value; break;
    case INTERNET_OPTION_RECEIVE_TIMEOUT: object->timeouts.receiveMs = value; break;
    default: SetLastError(ERROR_INTERNET_INVALID_OPTION); return FALSE;
  }
  if (auto request = std::dynamic_pointer_cast<Request>(object)) request->transfer.SetTimeouts(object->timeouts);
  return TRUE;
}

BOOL InternetCloseHandle(HINTERNET handle) {
  if (!Lookup<InternetObject>(handle)) return FALSE;
  return CloseHandle(handle);
}

namespace Platform {
namespace {

const char* HeaderName(DWORD level) {
  switch (level) {
    case HTTP_QUERY_CONTENT_TYPE: return "Content-Type";
    case HTTP_QUERY_CONTENT_LENGTH: return "Content-Length";
    case HTTP_QUERY_LOCATION: return "Location";
    default: return nullptr;
  }
}

// The value of the first header line of that name, without the blanks around it.
bool FindHeader(const std::vector<std::string>& lines, const char* name, std::string& value) {
  const size_t length = strlen(name);
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.size() <= length || line[length] != ':' || strncasecmp(line.c_str(), name, length) != 0) continue;
    const size_t start = line.find_first_not_of(" \t", length + 1);
    const size_t end = line.find_last_not_of(" \t");
    value = start == std::string::npos ? std::string() : line.substr(start, end - start + 1);
    return true;
  }
  return false;
}

// The text that a query level answers; false when the response has none.
bool QueryText(const HttpTransfer& transfer, DWORD level, std::string& text) {
  const std::vector<std::string>& lines = transfer.HeaderLines();
  if (lines.empty()) return false;
  const std::string& statusLine = lines.front();
  switch (level) {
    case HTTP_QUERY_STATUS_CODE:
      text = std::to_string(transfer.Status());
      return true;
    case HTTP_QUERY_STATUS_TEXT: {
      const size_t code = statusLine.find(' ');
      const size_t reason = code == std::string::npos ? code : statusLine.find(' ', code + 1);
      text = reason == std::string::npos ? std::string() : statusLine.substr(reason + 1);
      return true;
    }
    case HTTP_QUERY_RAW_HEADERS:
    case HTTP_QUERY_RAW_HEADERS_CRLF: {
      const std::string end = level == HTTP_QUERY_RAW_HEADERS ? std::string(1, '\0') : std::string("\r\n");
      text.clear();
      for (const std::string& line : lines) text += line + end;
      text += end;
      if (level == HTTP_QUERY_RAW_HEADERS) text.pop_back();  // the copy's terminator ends the block
      return true;
    }
    default: {
      const char* name = HeaderName(level);
      return name && FindHeader(lines, name, text);
    }
  }
}

BOOL CopyNumber(const std::string& text, LPVOID buffer, LPDWORD bufferLength) {
  if (!buffer || *bufferLength < sizeof(DWORD)) {
    *bufferLength = sizeof(DWORD);
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  char* end = nullptr;
  const unsigned long long value = strtoull(text.c_str(), &end, 10);
  if (text.empty() || *end) {
    SetLastError(ERROR_HTTP_INVALID_SERVER_RESPONSE);
    return FALSE;
  }
  *static_cast<DWORD*>(buffer) = static_cast<DWORD>(value);
  *bufferLength = sizeof(DWORD);
  return TRUE;
}

BOOL CopyText(const std::string& text, LPVOID buffer, LPDWORD bufferLength) {
  std::wstring wide;
  size_t start = 0;  // line by line: the raw block holds NULs
  for (;;) {
    const size_t end = text.find('\0', start);
    wide += Utf8ToWide(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    wide += L'\0';
    start = end + 1;
  }
  const DWORD needed = static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t));
  if (!buffer || *bufferLength < needed) {
    *bufferLength = needed;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  wchar_t* out = static_cast<wchar_t*>(buffer);
  wide.copy(out, wide.size());
  out[wide.size()] = L'\0';
  *bufferLength = static_cast<DWORD>(wide.size() * sizeof(wchar_t));
  return TRUE;
}

}  // namespace
}  // namespace Platform

BOOL HttpQueryInfoW(HINTERNET requestHandle, DWORD infoLevel, LPVOID buffer, LPDWORD bufferLength, LPDWORD) {
  auto request = Lookup<Request>(requestHandle);
  if (!request) return FALSE;
  if (!bufferLength) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string text;
  {
    std::lock_guard<std::mutex> guard(request->lock);
    if (!request->sent || !QueryText(request->transfer, infoLevel & 0xFFFFu, text)) {
      SetLastError(ERROR_HTTP_HEADER_NOT_FOUND);
      return FALSE;
    }
  }
  if (infoLevel & HTTP_QUERY_FLAG_NUMBER) return CopyNumber(text, buffer, bufferLength);
  return CopyText(text, buffer, bufferLength);
}
