// What a web server answers the client's downloads: the input is the whole answer (status line,
// headers, body) that a server of this target on loopback writes to every request. It is read by
// the HTTP client with a small body bound, by a download that replaces a good local copy and as
// the server's version file. Promises: a body read never exceeds its bound and is whole only when
// the answer was; a download replaces the copy only with the whole body of a 200 answer, and
// leaves nothing else in the copy's folder; a version file is read only from a 200 answer whose
// body is an XML document.
#include <poll.h>
#include <tinyxml.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Common/Download.h"
#include "Common/InetHttpSocket.h"
#include "Common/Version.h"
#include "Common/XmlFile.h"
#include "FuzzFiles.h"
#include "FuzzLoopback.h"
#include "FuzzTarget.h"
#include "Platform/kernel/CodePages.h"
#include "servers/http/HttpTestServer.h"

namespace {

// Answers every request on 127.0.0.1 with the bytes last set, then closes the connection.
class RawServer {
 public:
  RawServer() : listener_(Fuzz::ListenOnLoopback(&port_)) { std::thread([this] { Serve(); }).detach(); }
  void SetAnswer(const std::string& answer) {
    std::lock_guard<std::mutex> hold(lock_);
    answer_ = answer;
  }
  std::wstring Url(const char* path) const {
    return Platform::Utf8ToWide("http://127.0.0.1:" + std::to_string(port_) + path);
  }

 private:
  void Serve() {
    for (;;) {
      const int connection = Fuzz::AcceptNow(listener_);
      if (connection < 0) continue;
      ReadRequest(connection);
      std::string answer;
      {
        std::lock_guard<std::mutex> hold(lock_);
        answer = answer_;
      }
      Fuzz::SendAll(connection, answer);
      shutdown(connection, SHUT_WR);
      close(connection);
    }
  }
  // Up to the blank line after the headers (the client sends no body), or a second of silence.
  static void ReadRequest(int connection) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
      pollfd ready{connection, POLLIN, 0};
      if (poll(&ready, 1, 1000) <= 0) return;
      const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
      if (got <= 0) return;
      request.append(buffer, static_cast<size_t>(got));
    }
  }

  int port_ = 0;
  const int listener_;
  std::mutex lock_;
  std::string answer_;
};

RawServer& Server() {
  static RawServer* server = new RawServer;  // its thread serves until the process ends
  return *server;
}

std::string Folder() {
  static const std::string folder = Fuzz::OwnFolder("http-fuzz");
  return folder;
}

// The answer as the client reads it with the downloads' bounds: the body of a whole 200 answer.
struct Read {
  bool answered = false;
  DWORD status = 0;
  bool whole = false;
  std::string body;
};

Read ReadAnswer(DWORD maxBytes) {
  Read read;
  CInetHttpSocket http;
  read.answered = http.OpenUrl(Server().Url("/file.xml").c_str()) != 0;
  if (!read.answered) return read;
  read.status = http.GetStatusCode();
  http.LimitBody(maxBytes, kDownloadTimeLimitMs);
  DWORD length = 0;
  const char* body = http.ReadBody(&length);
  FUZZ_CHECK(length <= maxBytes && body && body[length] == '\0');
  read.whole = http.BodyComplete();
  FUZZ_CHECK(read.whole || http.LastBodyEnd() != CInetHttpSocket::kBodyComplete);
  read.body.assign(body, length);
  return read;
}

const char kGood[] = "<Root><item id=\"1\"/></Root>";

}  // namespace

TESSEL_FUZZ_TARGET(HttpAnswers) {
  Server().SetAnswer(Fuzz::Bytes(data, size));
  const Read small = ReadAnswer(64);
  const Read full = ReadAnswer(kMaxDownloadBytes);
  FUZZ_CHECK(small.answered == full.answered && small.status == full.status);
  if (small.whole) FUZZ_CHECK(small.body == full.body);
  const bool usable = full.answered && full.status == 200 && full.whole && !full.body.empty();

  const std::string copy = Folder() + "copy.xml";
  Fuzz::WriteFile(copy, kGood);
  const bool replaced = DownloadToFile(Server().Url("/file.xml").c_str(), Platform::Utf8ToWide(copy).c_str());
  FUZZ_CHECK(replaced == usable);
  FUZZ_CHECK(Fuzz::ReadFile(copy) == (replaced ? full.body : std::string(kGood)));
  FUZZ_CHECK(Fuzz::Entries(Folder()) == std::vector<std::string>{"copy.xml"});

  CVersionInfo version;
  const bool loaded = version.LoadFromUrl(Server().Url("/version.xml").c_str());
  TiXmlDocument document;
  FUZZ_CHECK(loaded == (usable && ParseUtf8Text(document, full.body) && document.RootElement()));
  return 0;
}

TESSEL_FUZZ_SEEDS(HttpAnswers) {
  const auto answer = [](int status, const std::string& body, std::vector<std::pair<std::string, std::string>> headers,
                         bool length = true) {
    TestHttp::Response response;
    response.status = status;
    response.body = body;
    response.headers = std::move(headers);
    response.contentLength = length;
    return TestHttp::SerializeHead(response) + body;
  };
  const std::string version = "<Update><Version>3.1.0.7</Version><BaseVersion>3.1.0.0</BaseVersion></Update>";
  return {answer(200, version, {{"Content-Type", "text/xml"}}),
          answer(200, std::string(kGood) + std::string(100, ' '), {}, false),
          answer(404, "<html>Not found</html>", {}),
          answer(302, "", {{"Location", "/moved.xml"}}),
          answer(200, "", {{"Transfer-Encoding", "chunked"}}, false) + "5\r\n<Root\r\n3\r\n/>\n\r\n0\r\n\r\n",
          "HTTP/1.1 200 OK\r\nContent-Length: 9999\r\n\r\n<Root/>"};
}
