// The HTTP subset of WinINet that the programs use, on libcurl: sessions, URL requests and
// connection-based requests, status and headers of the response, the body read in chunks.
// Only http and https are spoken; https always verifies the server's certificate and host name.
// Every request has a connect time-out and a receive time-out (idle time without data), measured
// on the platform clock, so a server that never answers ends the request with
// ERROR_INTERNET_TIMEOUT.
#pragma once

#include <string>

#include "Platform/kernel/WinTypes.h"

typedef LPVOID HINTERNET;
typedef WORD INTERNET_PORT;

#define INTERNET_OPEN_TYPE_PRECONFIG 0u
#define INTERNET_OPEN_TYPE_DIRECT 1u

#define INTERNET_INVALID_PORT_NUMBER 0
#define INTERNET_DEFAULT_HTTP_PORT 80
#define INTERNET_DEFAULT_HTTPS_PORT 443
#define INTERNET_SERVICE_HTTP 3u

#define INTERNET_FLAG_RELOAD 0x80000000u
#define INTERNET_FLAG_NO_CACHE_WRITE 0x04000000u
#define INTERNET_FLAG_SECURE 0x00800000u
#define INTERNET_FLAG_NO_AUTO_REDIRECT 0x00200000u

#define INTERNET_OPTION_CONNECT_TIMEOUT 2u
#define INTERNET_OPTION_SEND_TIMEOUT 5u
#define INTERNET_OPTION_RECEIVE_TIMEOUT 6u

#define HTTP_QUERY_CONTENT_TYPE 1u
#define HTTP_QUERY_CONTENT_LENGTH 5u
#define HTTP_QUERY_STATUS_CODE 19u
#define HTTP_QUERY_STATUS_TEXT 20u
#define HTTP_QUERY_RAW_HEADERS 21u
#define HTTP_QUERY_RAW_HEADERS_CRLF 22u
#define HTTP_QUERY_LOCATION 33u
#define HTTP_QUERY_FLAG_NUMBER 0x20000000u

#define INTERNET_SCHEME_UNKNOWN (-1)
#define INTERNET_SCHEME_HTTP 3
#define INTERNET_SCHEME_HTTPS 4

#define ERROR_INTERNET_INTERNAL_ERROR 12004u
#define ERROR_INTERNET_INVALID_URL 12005u
#define ERROR_INTERNET_UNRECOGNIZED_SCHEME 12006u
#define ERROR_INTERNET_NAME_NOT_RESOLVED 12007u
#define ERROR_INTERNET_TIMEOUT 12002u
#define ERROR_INTERNET_INVALID_OPTION 12009u
#define ERROR_INTERNET_INCORRECT_HANDLE_TYPE 12018u
#define ERROR_INTERNET_CANNOT_CONNECT 12029u
#define ERROR_INTERNET_CONNECTION_ABORTED 12030u
#define ERROR_INTERNET_CONNECTION_RESET 12031u
#define ERROR_INTERNET_INVALID_CA 12045u
#define ERROR_HTTP_HEADER_NOT_FOUND 12150u
#define ERROR_HTTP_INVALID_SERVER_RESPONSE 12152u
#define ERROR_HTTP_REDIRECT_FAILED 12156u
#define ERROR_INTERNET_SECURITY_CHANNEL_ERROR 12157u

struct URL_COMPONENTSW {
  DWORD dwStructSize;
  LPWSTR lpszScheme;
  DWORD dwSchemeLength;
  INT nScheme;
  LPWSTR lpszHostName;
  DWORD dwHostNameLength;
  INTERNET_PORT nPort;
  LPWSTR lpszUserName;
  DWORD dwUserNameLength;
  LPWSTR lpszPassword;
  DWORD dwPasswordLength;
  LPWSTR lpszUrlPath;
  DWORD dwUrlPathLength;
  LPWSTR lpszExtraInfo;
  DWORD dwExtraInfoLength;
};
typedef URL_COMPONENTSW* LPURL_COMPONENTSW;

// The access type is direct in every case: no proxy is read from the environment.
HINTERNET InternetOpenW(LPCWSTR agent, DWORD accessType, LPCWSTR proxy, LPCWSTR proxyBypass, DWORD flags);
// GET of an http or https URL; returns once the response's status and headers arrived. Redirects
// are followed (at most 10) unless INTERNET_FLAG_NO_AUTO_REDIRECT is given. `headers` are extra
// request lines separated by CRLF (length -1: NUL-terminated).
HINTERNET InternetOpenUrlW(HINTERNET session, LPCWSTR url, LPCWSTR headers, DWORD headersLength, DWORD flags,
                           DWORD_PTR context);
HINTERNET InternetConnectW(HINTERNET session, LPCWSTR host, INTERNET_PORT port, LPCWSTR user, LPCWSTR password,
                           DWORD service, DWORD flags, DWORD_PTR context);
// A request on a connection; INTERNET_FLAG_SECURE makes it https. It is sent by HttpSendRequestW.
HINTERNET HttpOpenRequestW(HINTERNET connection, LPCWSTR verb, LPCWSTR path, LPCWSTR version, LPCWSTR referrer,
                           LPCWSTR* acceptTypes, DWORD flags, DWORD_PTR context);
// Sends the request with its body (`optional`); returns once the response's headers arrived.
BOOL HttpSendRequestW(HINTERNET request, LPCWSTR headers, DWORD headersLength, LPVOID optional,
                      DWORD optionalLength);
// A header of the response (of the last one, when redirects were followed by the client). With
// HTTP_QUERY_FLAG_NUMBER the value is a DWORD. Texts are wide; lengths count bytes: a buffer
// that is too small fails with ERROR_INSUFFICIENT_BUFFER and the size it needs.
// HTTP_QUERY_RAW_HEADERS gives the status line and the header lines, each ended by a NUL, and a
// final NUL.
BOOL HttpQueryInfoW(HINTERNET request, DWORD infoLevel, LPVOID buffer, LPDWORD bufferLength, LPDWORD index);
// Reads the next part of the body; TRUE with 0 bytes at its end. A broken transfer or a time-out
// fails with the last error set.
BOOL InternetReadFile(HINTERNET request, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead);
// Time-outs (DWORD milliseconds) of a session, for the requests made after, or of a request.
BOOL InternetSetOptionW(HINTERNET handle, DWORD option, LPVOID buffer, DWORD bufferLength);
BOOL InternetCloseHandle(HINTERNET handle);
// Splits an http or https URL; the components the caller sized (length above 0 with a buffer)
// are copied, NUL-terminated. Without an explicit port the scheme's default port is given.
BOOL InternetCrackUrlW(LPCWSTR url, DWORD urlLength, DWORD flags, LPURL_COMPONENTSW components);

namespace Platform {

// The certificate authorities that https requests trust: a PEM file that replaces the system's
// list (empty restores it). Test fixtures point this at the certificate of their own authority.
void SetInternetTrustedCaFile(const std::wstring& pemFile);

}  // namespace Platform
