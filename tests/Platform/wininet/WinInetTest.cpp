#include <gtest/gtest.h>

#include <future>
#include <string>

#include "Platform/kernel/Kernel.h"
#include "Platform/wininet/WinInet.h"
#include "servers/http/HttpTestServer.h"
#include "support/TestSupport.h"

namespace {

std::wstring W(const std::string& text) { return Platform::Utf8ToWide(text); }

struct Session {
  HINTERNET handle = InternetOpenW(L"Test Agent", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  ~Session() { InternetCloseHandle(handle); }
};

DWORD Number(HINTERNET request, DWORD level) {
  DWORD value = 0, size = sizeof(value);
  return HttpQueryInfoW(request, level | HTTP_QUERY_FLAG_NUMBER, &value, &size, nullptr) ? value : 0;
}

std::wstring Text(HINTERNET request, DWORD level) {
  DWORD size = 0;
  if (HttpQueryInfoW(request, level, nullptr, &size, nullptr) || GetLastError() != ERROR_INSUFFICIENT_BUFFER)
    return L"<none>";
  std::wstring text(size / sizeof(wchar_t), L'\0');
  if (!HttpQueryInfoW(request, level, &text[0], &size, nullptr)) return L"<failed>";
  text.resize(size / sizeof(wchar_t));
  return text;
}

std::string ReadAll(HINTERNET request, DWORD chunk = 7) {
  std::string body;
  char buffer[8192];
  DWORD read = 0;
  while (InternetReadFile(request, buffer, chunk, &read) && read > 0) body.append(buffer, read);
  return body;
}

TEST(HttpClientWinInet, StatusHeadersAndTheBodyInChunks) {
  TestHttp::Server server;
  Session session;
  HINTERNET request = InternetOpenUrlW(session.handle, W(server.Url("/hello.txt")).c_str(), nullptr, 0, 0, 0);
  ASSERT_NE(request, nullptr) << GetLastError();
  EXPECT_EQ(Number(request, HTTP_QUERY_STATUS_CODE), 200u);
  EXPECT_EQ(Number(request, HTTP_QUERY_CONTENT_LENGTH), 13u);
  EXPECT_EQ(Text(request, HTTP_QUERY_STATUS_TEXT), L"OK");
  EXPECT_EQ(Text(request, HTTP_QUERY_RAW_HEADERS),
            std::wstring(L"HTTP/1.1 200 OK\0Content-Length: 13\0Connection: close\0", 53));
  EXPECT_EQ(Text(request, HTTP_QUERY_LOCATION), L"<none>");
  EXPECT_EQ(GetLastError(), ERROR_HTTP_HEADER_NOT_FOUND);
  EXPECT_EQ(ReadAll(request), "hello, world\n");
  DWORD read = 1;
  char byte;
  EXPECT_TRUE(InternetReadFile(request, &byte, 1, &read));
  EXPECT_EQ(read, 0u);
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].headers["user-agent"], "Test Agent");
  EXPECT_TRUE(InternetCloseHandle(request));
  EXPECT_FALSE(InternetCloseHandle(request));
}

TEST(HttpClientWinInet, RedirectsFollowedUnlessTheCallerFollowsThem) {
  TestHttp::Server server;
  Session session;
  const std::wstring url = W(server.Url("/redirect?to=%2Fhello.txt"));
  HINTERNET own = InternetOpenUrlW(session.handle, url.c_str(), nullptr, 0, INTERNET_FLAG_NO_AUTO_REDIRECT, 0);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(Number(own, HTTP_QUERY_STATUS_CODE), 302u);
  EXPECT_EQ(Text(own, HTTP_QUERY_LOCATION), L"/hello.txt");
  InternetCloseHandle(own);

  HINTERNET followed = InternetOpenUrlW(session.handle, url.c_str(), nullptr, 0, 0, 0);
  ASSERT_NE(followed, nullptr);
  EXPECT_EQ(Number(followed, HTTP_QUERY_STATUS_CODE), 200u);
  EXPECT_EQ(ReadAll(followed), "hello, world\n");
  InternetCloseHandle(followed);

  EXPECT_EQ(InternetOpenUrlW(session.handle, W(server.Url("/loop")).c_str(), nullptr, 0, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_HTTP_REDIRECT_FAILED);
}

TEST(HttpClientWinInet, LargeBodyWithoutLengthAndErrors) {
  TestHttp::Server server;
  Session session;
  HINTERNET big = InternetOpenUrlW(session.handle, W(server.Url("/big.bin")).c_str(), nullptr, 0, 0, 0);
  ASSERT_NE(big, nullptr);
  const std::string body = ReadAll(big, 4096);
  ASSERT_EQ(body.size(), 100000u);
  EXPECT_EQ(static_cast<unsigned char>(body[99999]), 99999 % 251);
  InternetCloseHandle(big);

  HINTERNET open = InternetOpenUrlW(session.handle, W(server.Url("/nolength")).c_str(), nullptr, 0, 0, 0);
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(Number(open, HTTP_QUERY_CONTENT_LENGTH), 0u);
  EXPECT_EQ(ReadAll(open), "a body that ends with the connection\n");
  InternetCloseHandle(open);

  EXPECT_EQ(InternetOpenUrlW(session.handle, L"ftp://127.0.0.1/x", nullptr, 0, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INTERNET_UNRECOGNIZED_SCHEME);
  const std::string closedPort = "http://127.0.0.1:1/";
  EXPECT_EQ(InternetOpenUrlW(session.handle, W(closedPort).c_str(), nullptr, 0, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INTERNET_CANNOT_CONNECT);
}

TEST(HttpClientWinInet, SilentServerEndsWithTheReceiveTimeout) {
  TestHttp::Server server;
  Session session;
  DWORD receiveMs = 5000;
  ASSERT_TRUE(InternetSetOptionW(session.handle, INTERNET_OPTION_RECEIVE_TIMEOUT, &receiveMs, sizeof(receiveMs)));
  Platform::ManualClock clock;
  Platform::ScopedClock scoped(clock);
  auto result = std::async(std::launch::async, [&] {
    HINTERNET request = InternetOpenUrlW(session.handle, W(server.Url("/silent")).c_str(), nullptr, 0, 0, 0);
    return std::make_pair(request, GetLastError());
  });
  ASSERT_TRUE(TestEnv::WaitFor([&] { return server.SilentConnections() == 1 && clock.TimedWaiters() == 1; }));
  clock.Advance(4000);
  EXPECT_EQ(result.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
  clock.Advance(1000);
  const auto outcome = result.get();
  EXPECT_EQ(outcome.first, nullptr);
  EXPECT_EQ(outcome.second, ERROR_INTERNET_TIMEOUT);
}

TEST(HttpClientWinInet, PostOnAConnection) {
  TestHttp::Server server;
  Session session;
  HINTERNET connection =
      InternetConnectW(session.handle, L"127.0.0.1", server.Port(), nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
  ASSERT_NE(connection, nullptr);
  HINTERNET request = HttpOpenRequestW(connection, L"POST", L"/echo", nullptr, nullptr, nullptr, 0, 0);
  ASSERT_NE(request, nullptr);
  const wchar_t headers[] = L"Content-Type: application/x-www-form-urlencoded";
  char body[] = "a=1&b=2";
  ASSERT_TRUE(HttpSendRequestW(request, headers, static_cast<DWORD>(-1), body, 7));
  EXPECT_EQ(ReadAll(request), "POST\napplication/x-www-form-urlencoded\na=1&b=2");
  EXPECT_FALSE(HttpSendRequestW(request, nullptr, 0, nullptr, 0));
  InternetCloseHandle(request);
  InternetCloseHandle(connection);
}

TEST(HttpClientWinInet, TlsVerifiesTheAuthorityAndTheHostName) {
  const std::string folder = TestEnv::Root() + "/certificates";
  ASSERT_TRUE(TestHttp::MakeTestCertificates(folder));
  TestHttp::Server good(folder + "/server.pem", folder + "/server.key");
  TestHttp::Server wrongName(folder + "/wrongname.pem", folder + "/wrongname.key");
  Session session;

  // The system's authorities do not know the test authority.
  EXPECT_EQ(InternetOpenUrlW(session.handle, W(good.Url("/hello.txt")).c_str(), nullptr, 0, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INTERNET_INVALID_CA);

  Platform::SetInternetTrustedCaFile(W(folder + "/ca.pem"));
  HINTERNET request = InternetOpenUrlW(session.handle, W(good.Url("/hello.txt")).c_str(), nullptr, 0, 0, 0);
  ASSERT_NE(request, nullptr) << GetLastError();
  EXPECT_EQ(ReadAll(request), "hello, world\n");
  InternetCloseHandle(request);
  EXPECT_EQ(InternetOpenUrlW(session.handle, W(wrongName.Url("/hello.txt")).c_str(), nullptr, 0, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INTERNET_INVALID_CA);
  Platform::SetInternetTrustedCaFile(L"");
}

TEST(HttpClientWinInet, CrackUrl) {
  struct Case {
    const wchar_t* url;
    bool ok;
    int scheme;
    const wchar_t* host;
    INTERNET_PORT port;
    const wchar_t* path;
  } cases[] = {
      {L"http://Example.org/a/b?x=1", true, INTERNET_SCHEME_HTTP, L"Example.org", 80, L"/a/b?x=1"},
      {L"https://h:8443/p", true, INTERNET_SCHEME_HTTPS, L"h", 8443, L"/p"},
      {L"https://user:pw@h", true, INTERNET_SCHEME_HTTPS, L"h", 443, L""},
      {L"http://[::1]:81/v6", true, INTERNET_SCHEME_HTTP, L"::1", 81, L"/v6"},
      {L"http://h:0/", false, 0, L"", 0, L""},
      {L"http://h:99999/", false, 0, L"", 0, L""},
      {L"no scheme", false, 0, L"", 0, L""},
  };
  for (const Case& c : cases) {
    wchar_t host[64] = {0}, path[64] = {0};
    URL_COMPONENTSW parts = {};
    parts.dwStructSize = sizeof(parts);
    parts.lpszHostName = host;
    parts.dwHostNameLength = 64;
    parts.lpszUrlPath = path;
    parts.dwUrlPathLength = 64;
    ASSERT_EQ(InternetCrackUrlW(c.url, 0, 0, &parts) != 0, c.ok) << c.url;
    if (!c.ok) continue;
    EXPECT_EQ(parts.nScheme, c.scheme) << c.url;
    EXPECT_STREQ(host, c.host);
    EXPECT_EQ(parts.nPort, c.port) << c.url;
    EXPECT_STREQ(path, c.path);
  }
}

}  // namespace
