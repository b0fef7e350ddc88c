// A small HTTP/1.1 server on 127.0.0.1 (port chosen by the system) for the tests of the HTTP
// client: plain or TLS, one thread per connection, every answer closes its connection.
//
// Built-in routes:
//   /hello.txt            200, "hello, world\n" with Content-Length
//   /nolength             200, a body without Content-Length (ended by closing)
//   /big.bin              200, 100000 bytes of a counting pattern
//   /status/<code>        that status with a small HTML body
//   /redirect?to=<url>    302 (or ?code=<n>) with Location <url> as given (percent-decoded)
//   /noloc                302 without Location
//   /loop                 302 to itself
//   /echo                 200, "<method>\n<content-type>\n<body>"
//   /silent               reads the request and never answers
// Handlers set with SetHandler answer first, then routes set with SetRoute (both matched on the
// path without its query); a folder set with ServeFolder answers before the built-in table with
// the files below it.
#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace TestHttp {

struct Response {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  bool contentLength = true;  // false: the body ends with the connection
  int trickleMs = 0;          // above 0: the body goes out a byte at a time, this far apart
};

struct RecordedRequest {
  std::string method;
  std::string target;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
};

class Server {
 public:
  // Answers a request on a server thread, with the server's lock held.
  using Handler = std::function<Response(const RecordedRequest& request)>;

  // Plain HTTP.
  Server();
  // Plain HTTP at that address (not running when it cannot be bound, as the standard port outside a
  // private network namespace).
  Server(const std::string& host, unsigned short port);
  // HTTPS with a PEM certificate (chain) and key.
  Server(const std::string& certificateFile, const std::string& keyFile);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  bool Running() const { return port_ != 0; }
  unsigned short Port() const { return port_; }
  // "http://<host>:<port><path>" (https for a TLS server).
  std::string Url(const std::string& path) const;
  void SetRoute(const std::string& path, const Response& response);
  void SetHandler(const std::string& path, Handler handler);
  // Serves GET requests with the files of `folder` (paths that climb out are not found).
  void ServeFolder(const std::string& folder);
  std::vector<RecordedRequest> Requests() const;
  // Connections that are waiting on /silent.
  int SilentConnections() const;
  // Body bytes of trickled answers sent so far.
  int TrickledBytes() const;

 private:
  struct Impl;
  void Listen(unsigned short port);

  std::unique_ptr<Impl> impl_;
  std::string host_ = "127.0.0.1";
  unsigned short port_ = 0;
};

// The status line and headers the server writes before the body of a response.
std::string SerializeHead(const Response& response);
// The answer of a route for a request (the built-in table above, after the set routes).
// `silent` is set for a request that must never be answered.
Response Answer(const std::map<std::string, Response>& routes, const RecordedRequest& request, bool& silent);
// The file of the request's path below `folder`: false when there is none.
bool FolderAnswer(const std::string& folder, const RecordedRequest& request, Response& response);

// Makes a test certificate authority and a server certificate signed by it in `folder`:
// ca.pem, server.pem / server.key for 127.0.0.1 and localhost, and wrongname.pem /
// wrongname.key naming only another host. Keys are made afresh by openssl at test time.
bool MakeTestCertificates(const std::string& folder);

}  // namespace TestHttp
