#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Common/InetHttpSocket.h"
#include "Common/Paths.h"
#include "Platform/kernel/Kernel.h"
#include "servers/http/HttpTestServer.h"
#include "support/TestSupport.h"

namespace {

std::wstring W(const std::string& text) { return Platform::Utf8ToWide(text); }

std::string Body(CInetHttpSocket& http) {
  DWORD length = 0;
  const char* body = http.ReadBody(&length);
  return std::string(body, length);
}

TEST(HttpClientRedirect, ResolutionTable) {
  struct Case {
    const wchar_t* current;
    const wchar_t* location;
    const wchar_t* next;  // null: no further request
  } cases[] = {
      {L"http://h:8080/a/b", L"https://other.example/z", L"https://other.example/z"},
      {L"http://h:8080/a/b", L"/x", L"http://h:8080/x"},
      {L"http://h/a/b", L"/x", L"http://h:80/x"},
      {L"https://h/a/b", L"/x", L"https://h:443/x"},
      {L"https://h:8443/a/b", L"\\x\\y", L"https://h:8443/x/y"},
      {L"http://h/a/b.html", L"c.html", L"http://h/a/c.html"},
      {L"http://h/a/b.html", L"../c.html", L"http://h/c.html"},
      {L"http://h/a/b.html", L"./c.html", L"http://h/a/c.html"},
      {L"http://h/a/b.html?from=/q/r", L"c.html", L"http://h/a/c.html"},
      {L"http://h/a/b.html", L"../../../c.html", L"http://h/c.html"},
      {L"http://h/a/b.html", L"", nullptr},
  };
  for (const Case& c : cases) {
    std::wstring next;
    ASSERT_EQ(CInetHttpSocket::ResolveLocation(c.current, c.location, next), c.next != nullptr) << c.location;
    if (c.next) {
      EXPECT_EQ(next, c.next) << c.current << L" + " << c.location;
    }
  }
}

TEST(HttpClient, FollowsRedirectsOfEveryKind) {
  TestHttp::Server server;
  const std::string absolute = "/redirect?to=" + server.Url("/hello.txt");
  const std::vector<std::string> starts = {absolute, "/redirect?to=%2Fhello.txt", "/redirect?to=hello.txt",
                                           "/redirect?to=.%2Fhello.txt&code=301",
                                           "/redirect?to=" + server.Url("/redirect?to=%252Fhello.txt")};
  for (const std::string& start : starts) {
    CInetHttpSocket http;
    ASSERT_EQ(http.OpenUrl(W(server.Url(start)).c_str()), 1) << start;
    EXPECT_EQ(http.GetStatusCode(), 200u) << start;
    EXPECT_EQ(http.CurrentUrl().substr(http.CurrentUrl().size() - 10), L"/hello.txt");
    EXPECT_EQ(Body(http), "hello, world\n");
  }
  EXPECT_EQ(server.Requests().front().headers["user-agent"], "Kivo Http Agent QVL");
}

TEST(HttpClient, RedirectsThatDoNotEnd) {
  TestHttp::Server server;
  CInetHttpSocket http;
  EXPECT_EQ(http.OpenUrl(W(server.Url("/loop")).c_str()), 0);
  EXPECT_EQ(http.LastError(), ERROR_HTTP_REDIRECT_FAILED);
  EXPECT_EQ(server.Requests().size(), static_cast<size_t>(CInetHttpSocket::kMaxRedirects + 1));
  // A 3xx without Location is the answer as it came.
  ASSERT_EQ(http.OpenUrl(W(server.Url("/noloc")).c_str()), 1);
  EXPECT_EQ(http.GetStatusCode(), 302u);
  EXPECT_EQ(Body(http), "no location\n");
}

TEST(HttpClient, BodiesWithAndWithoutLengthReportProgress) {
  TestHttp::Server server;
  std::vector<std::pair<int, int>> reports;
  CInetHttpSocket http([&](int total, int received) { reports.emplace_back(total, received); });
  DWORD length = 0;
  http.Get(W(server.Url("/nolength")).c_str(), &length);
  EXPECT_EQ(length, 37u);
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back(), std::make_pair(0, 37));

  reports.clear();
  const char* big = http.Get(W(server.Url("/big.bin")).c_str(), &length);
  ASSERT_EQ(length, 100000u);
  EXPECT_EQ(big[length], '\0');
  EXPECT_EQ(static_cast<unsigned char>(big[777]), 777 % 251);
  ASSERT_GT(reports.size(), 10u);
  for (const auto& report : reports) EXPECT_EQ(report.first, 100000);
  EXPECT_LE(reports.front().second, 8191);
  EXPECT_EQ(reports.back().second, 100000);

  // An error status is read like any other answer.
  http.Get(W(server.Url("/status/404")).c_str(), &length);
  EXPECT_EQ(http.GetStatusCode(), 404u);
  EXPECT_GT(length, 0u);
  // Nothing to read from a request that could not be made.
  EXPECT_EQ(http.OpenUrl(L"http://127.0.0.1:1/x"), 0);
  EXPECT_EQ(http.LastError(), ERROR_INTERNET_CANNOT_CONNECT);
  http.ReadBody(&length);
  EXPECT_EQ(length, 0u);
}

// A body longer than its bound ends before the read that went beyond it, and as a text there too.
TEST(HttpClient, ABodyCutByItsBoundEndsAtItsLength) {
  TestHttp::Server server;
  CInetHttpSocket http;
  ASSERT_EQ(http.OpenUrl(W(server.Url("/nolength")).c_str()), 1);
  http.LimitBody(10, 0);
  DWORD length = 99;
  const char* body = http.ReadBody(&length);
  EXPECT_EQ(http.LastBodyEnd(), CInetHttpSocket::kBodyTooLarge);
  EXPECT_EQ(length, 0u);
  EXPECT_STREQ(body, "");
}

TEST(HttpClient, GetFileIntoAFolderOrAFile) {
  TestHttp::Server server;
  const std::string folder = TestEnv::Root() + "/downloads/";
  ASSERT_EQ(CreateFolderPath(W(folder).c_str()), 1);
  std::vector<std::pair<int, int>> reports;
  CInetHttpSocket http([&](int total, int received) { reports.emplace_back(total, received); });
  ASSERT_TRUE(http.GetFile(W(server.Url("/hello.txt?tid=5")).c_str(), W(folder).c_str(), false, nullptr, 0));
  EXPECT_EQ(TestEnv::ReadFile(folder + "hello.txt"), "hello, world\n");
  EXPECT_EQ(reports.back(), std::make_pair(13, 13));

  ASSERT_TRUE(http.GetFile(W(server.Url("/big.bin")).c_str(), W(folder + "named.bin").c_str(), false, nullptr, 0));
  EXPECT_EQ(TestEnv::ReadFile(folder + "named.bin").size(), 100000u);

  // No file name in the URL, an error page, an empty answer: nothing saved, nothing replaced.
  EXPECT_FALSE(http.GetFile(W(server.Url("/")).c_str(), W(folder).c_str(), false, nullptr, 0));
  EXPECT_FALSE(http.GetFile(W(server.Url("/status/404")).c_str(), W(folder + "named.bin").c_str(), false,
                            nullptr, 0));
  TestHttp::Response empty;
  server.SetRoute("/empty", empty);
  EXPECT_FALSE(http.GetFile(W(server.Url("/empty")).c_str(), W(folder + "named.bin").c_str(), false, nullptr, 0));
  EXPECT_EQ(TestEnv::ReadFile(folder + "named.bin").size(), 100000u);
  EXPECT_FALSE(TestEnv::FileExists(folder + "named.bin.part"));

  ASSERT_TRUE(http.GetFile(W(server.Url("/echo")).c_str(), W(folder + "posted.txt").c_str(), true, "k=v", -1));
  EXPECT_EQ(TestEnv::ReadFile(folder + "posted.txt"), "POST\napplication/x-www-form-urlencoded\nk=v");
}

// A download told to stop from its progress (as another thread would) ends at its next part,
// and what it had is not kept.
TEST(HttpClient, CancelledDownloadEndsAndKeepsNothing) {
  TestHttp::Server server;
  const std::string target = TestEnv::Root() + "/cancelled.bin";
  int reports = 0;
  CInetHttpSocket* self = nullptr;
  CInetHttpSocket http([&](int, int) {
    if (++reports == 2) self->Cancel();
  });
  self = &http;
  EXPECT_FALSE(http.GetFile(W(server.Url("/big.bin")).c_str(), W(target).c_str(), false, nullptr, 0));
  EXPECT_LE(reports, 3);
  EXPECT_FALSE(TestEnv::FileExists(target));
  EXPECT_FALSE(TestEnv::FileExists(target + ".part"));
}

TEST(HttpClient, PostSendsFormData) {
  TestHttp::Server server;
  CInetHttpSocket http;
  const char data[] = "name=a%20b&n=1";
  ASSERT_EQ(http.Post(W(server.Url("/echo?x=1")).c_str(), data, 10), 1);
  EXPECT_EQ(Body(http), "POST\napplication/x-www-form-urlencoded\nname=a%20b");
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].target, "/echo?x=1");
  EXPECT_EQ(http.Post(L"http://127.0.0.1:1/echo", data, -1), 0);
  EXPECT_EQ(http.LastError(), ERROR_INTERNET_CANNOT_CONNECT);
}

TEST(HttpClient, PostOverTlsIsChosenByTheScheme) {
  const std::string folder = TestEnv::Root() + "/certificates";
  ASSERT_TRUE(TestHttp::MakeTestCertificates(folder));
  TestHttp::Server tls(folder + "/server.pem", folder + "/server.key");
  TestHttp::Server plain;
  Platform::SetInternetTrustedCaFile(W(folder + "/ca.pem"));
  CInetHttpSocket http;
  ASSERT_EQ(http.Post(W(tls.Url("/echo")).c_str(), "a=1", -1), 1) << http.LastError();
  EXPECT_EQ(Body(http), "POST\napplication/x-www-form-urlencoded\na=1");
  // A port other than 80 does not make a plain URL secure.
  ASSERT_EQ(http.Post(W(plain.Url("/echo")).c_str(), "b=2", -1), 1) << http.LastError();
  EXPECT_EQ(Body(http), "POST\napplication/x-www-form-urlencoded\nb=2");
  // Certificates are checked: a server whose name does not match is refused.
  TestHttp::Server wrong(folder + "/wrongname.pem", folder + "/wrongname.key");
  EXPECT_EQ(http.Post(W(wrong.Url("/echo")).c_str(), "c=3", -1), 0);
  EXPECT_EQ(http.LastError(), ERROR_INTERNET_INVALID_CA);
  Platform::SetInternetTrustedCaFile(L"");
}

TEST(HttpClient, HeadersOfTheResponse) {
  TestHttp::Server server;
  TestHttp::Response response;
  response.headers = {{"X-Kind", "test"}, {"Content-Type", "text/plain; charset=utf-8"}};
  response.body = "x";
  server.SetRoute("/typed", response);
  CInetHttpSocket http;
  ASSERT_NE(http.GetRawHeaders(W(server.Url("/typed")).c_str()), nullptr);
  EXPECT_STREQ(http.FindHeaderLine(L"content-type"), L"Content-Type: text/plain; charset=utf-8");
  std::wstring value;
  EXPECT_EQ(http.GetHeaderValue(L"X-KIND:", value), 0);
  EXPECT_EQ(value, L" test");
  EXPECT_EQ(http.GetStatusFromHeaders(), 200);
  EXPECT_EQ(http.FindHeaderLine(L"Location"), nullptr);
  EXPECT_EQ(http.GetContentLength(), 1u);
  EXPECT_EQ(http.GetLocation(), L"");
  EXPECT_EQ(http.GetRawHeaders(L"http://127.0.0.1:1/"), nullptr);
  EXPECT_EQ(http.GetStatusFromHeaders(), 0);

  EXPECT_EQ(StrFindNoCase("Content-Length: 5", "LENGTH"), 8);
  EXPECT_EQ(StrFindNoCase("abc", "d"), -1);
  EXPECT_EQ(WcsFindNoCase(L"Location: /x", L"location"), 0);
}

TEST(HttpClient, SilentServerEndsWithAnError) {
  TestHttp::Server server;
  Platform::ManualClock clock;
  Platform::ScopedClock scoped(clock);
  CInetHttpSocket http;
  std::thread request([&] { EXPECT_EQ(http.OpenUrl(W(server.Url("/silent")).c_str()), 0); });
  ASSERT_TRUE(TestEnv::WaitFor([&] { return server.SilentConnections() == 1 && clock.TimedWaiters() == 1; }));
  clock.Advance(CInetHttpSocket::kReceiveTimeoutMs);
  request.join();
  EXPECT_EQ(http.LastError(), ERROR_INTERNET_TIMEOUT);
}

}  // namespace
