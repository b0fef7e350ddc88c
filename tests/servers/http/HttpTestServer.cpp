#include "servers/http/HttpTestServer.h"

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>

#include <atomic>
#include <chrono>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <istream>
#include <sstream>
#include <list>

namespace TestHttp {

namespace asio = boost::asio;
using asio::ip::tcp;

namespace {

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string PercentDecode(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && isxdigit(static_cast<unsigned char>(text[i + 1])) &&
        isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string QueryValue(const std::string& target, const std::string& name) {
  const size_t question = target.find('?');
  if (question == std::string::npos) return std::string();
  std::string query = target.substr(question + 1);
  size_t start = 0;
  while (start <= query.size()) {
    size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    const std::string pair = query.substr(start, end - start);
    if (pair.compare(0, name.size() + 1, name + "=") == 0) return PercentDecode(pair.substr(name.size() + 1));
    start = end + 1;
  }
  return std::string();
}

Response Make(int status, const std::string& body) {
  Response response;
  response.status = status;
  response.body = body;
  return response;
}

Response Redirect(int status, const std::string& location) {
  Response response = Make(status, "moved\n");
  if (!location.empty() || status != 302) response.headers.emplace_back("Location", location);
  return response;
}

const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

// A single "Range: bytes=first-[last]" within a file of `size` bytes.
bool ByteRange(const RecordedRequest& request, size_t size, size_t* first, size_t* last) {
  const auto range = request.headers.find("range");
  if (range == request.headers.end() || range->second.rfind("bytes=", 0) != 0) return false;
  const std::string bytes = range->second.substr(6);
  const size_t dash = bytes.find('-');
  if (dash == std::string::npos || dash == 0 || bytes.find(',') != std::string::npos) return false;
  char* end = nullptr;
  *first = std::strtoull(bytes.c_str(), &end, 10);
  if (end != bytes.c_str() + dash || *first >= size) return false;
  *last = dash + 1 < bytes.size() ? std::strtoull(bytes.c_str() + dash + 1, nullptr, 10) : size - 1;
  if (*last >= size) *last = size - 1;
  return *last >= *first;
}

}  // namespace

std::string SerializeHead(const Response& response) {
  std::string text = "HTTP/1.1 " + std::to_string(response.status) + " " + Reason(response.status) + "\r\n";
  for (const auto& header : response.headers) text += header.first + ": " + header.second + "\r\n";
  if (response.contentLength) text += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
  text += "Connection: close\r\n\r\n";
  return text;
}

Response Answer(const std::map<std::string, Response>& routes, const RecordedRequest& request, bool& silent) {
  silent = false;
  const std::string path = request.target.substr(0, request.target.find('?'));
  auto route = routes.find(path);
  if (route != routes.end()) return route->second;
  if (path == "/hello.txt") return Make(200, "hello, world\n");
  if (path == "/nolength") {
    Response response = Make(200, "a body that ends with the connection\n");
    response.contentLength = false;
    return response;
  }
  if (path == "/big.bin") {
    std::string body(100000, '\0');
    for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i % 251);
    return Make(200, body);
  }
  if (path.compare(0, 8, "/status/") == 0) {
    const int status = atoi(path.c_str() + 8);
    return Make(status, "<html><body>error " + std::to_string(status) + "</body></html>");
  }
  if (path == "/redirect") {
    const std::string code = QueryValue(request.target, "code");
    return Redirect(code.empty() ? 302 : atoi(code.c_str()), QueryValue(request.target, "to"));
  }
  if (path == "/noloc") return Make(302, "no location\n");
  if (path == "/loop") return Redirect(302, "/loop");
  if (path == "/echo") {
    auto type = request.headers.find("content-type");
    return Make(200, request.method + "\n" + (type == request.headers.end() ? "" : type->second) + "\n" +
                         request.body);
  }
  if (path == "/silent") {
    silent = true;
    return Response();
  }
  return Make(404, "<html><body>not found</body></html>");
}

bool FolderAnswer(const std::string& folder, const RecordedRequest& request, Response& response) {
  const std::string path = request.target.substr(0, request.target.find('?'));
  if (folder.empty() || (request.method != "GET" && request.method != "HEAD")) return false;
  if (path.empty() || path[0] != '/' || path.find("/..") != std::string::npos) return false;
  std::error_code error;
  if (!std::filesystem::is_regular_file(folder + path, error)) return false;
  std::ifstream file(folder + path, std::ios::binary);
  if (!file) return false;
  std::ostringstream body;
  body << file.rdbuf();
  const std::string whole = body.str();
  size_t first = 0, last = 0;
  if (request.method == "GET" && ByteRange(request, whole.size(), &first, &last)) {
    // Players read a medium's index at its end and seek inside it by ranges.
    response = Make(206, whole.substr(first, last - first + 1));
    response.headers.emplace_back("Content-Range", "bytes " + std::to_string(first) + "-" + std::to_string(last) +
                                                       "/" + std::to_string(whole.size()));
  } else {
    response = Make(200, request.method == "GET" ? whole : "");
  }
  response.headers.emplace_back("Accept-Ranges", "bytes");
  if (request.method == "HEAD") {
    response.contentLength = false;
    response.headers.emplace_back("Content-Length", std::to_string(whole.size()));
  }
  return true;
}

struct Server::Impl {
  asio::io_context io;
  tcp::acceptor acceptor{io};
  std::unique_ptr<asio::ssl::context> tls;
  std::thread acceptThread;
  mutable std::mutex lock;
  std::condition_variable stopped;
  bool stopping = false;
  int silent = 0;
  std::atomic<int> trickled{0};
  std::map<std::string, Response> routes;
  std::map<std::string, Handler> handlers;
  std::string folder;
  std::vector<RecordedRequest> requests;
  std::list<std::shared_ptr<tcp::socket>> sockets;
  std::list<std::thread> connections;

  void AcceptLoop();
  template <class Stream>
  void Serve(Stream& stream);
  template <class Stream>
  void Trickle(Stream& stream, const Response& response);
  bool ReadRequest(asio::streambuf& buffer, size_t headerBytes, RecordedRequest& request);
};

void Server::Impl::AcceptLoop() {
  for (;;) {
    auto socket = std::make_shared<tcp::socket>(io);
    boost::system::error_code error;
    acceptor.accept(*socket, error);
    std::lock_guard<std::mutex> guard(lock);
    if (error || stopping) return;
    sockets.push_back(socket);
    connections.emplace_back([this, socket] {
      try {
        boost::system::error_code ignored;
        if (!tls) {
          Serve(*socket);
          socket->shutdown(tcp::socket::shutdown_send, ignored);
          return;
        }
        asio::ssl::stream<tcp::socket&> stream(*socket, *tls);
        stream.handshake(asio::ssl::stream_base::server);
        Serve(stream);
        stream.shutdown(ignored);
      } catch (const std::exception&) {
        // a client that went away or refused the certificate: nothing to answer
      }
    });
  }
}

bool Server::Impl::ReadRequest(asio::streambuf& buffer, size_t headerBytes, RecordedRequest& request) {
  std::string head(asio::buffers_begin(buffer.data()), asio::buffers_begin(buffer.data()) + headerBytes);
  buffer.consume(headerBytes);
  size_t lineEnd = head.find("\r\n");
  const std::string requestLine = head.substr(0, lineEnd);
  const size_t first = requestLine.find(' ');
  const size_t second = requestLine.find(' ', first + 1);
  if (first == std::string::npos || second == std::string::npos) return false;
  request.method = requestLine.substr(0, first);
  request.target = requestLine.substr(first + 1, second - first - 1);
  while (lineEnd + 2 < head.size()) {
    const size_t start = lineEnd + 2;
    lineEnd = head.find("\r\n", start);
    const std::string line = head.substr(start, lineEnd - start);
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const size_t value = line.find_first_not_of(' ', colon + 1);
    request.headers[Lower(line.substr(0, colon))] = value == std::string::npos ? "" : line.substr(value);
  }
  return true;
}

template <class Stream>
void Server::Impl::Serve(Stream& stream) {
  asio::streambuf buffer;
  const size_t headerBytes = asio::read_until(stream, buffer, "\r\n\r\n");
  RecordedRequest request;
  if (!ReadRequest(buffer, headerBytes, request)) return;
  auto length = request.headers.find("content-length");
  const size_t bodyBytes = length == request.headers.end() ? 0 : std::stoul(length->second);
  if (buffer.size() < bodyBytes) asio::read(stream, buffer, asio::transfer_exactly(bodyBytes - buffer.size()));
  request.body.assign(asio::buffers_begin(buffer.data()), asio::buffers_begin(buffer.data()) + bodyBytes);
  bool silent = false;
  Response response;
  {
    std::unique_lock<std::mutex> guard(lock);
    requests.push_back(request);
    const std::string path = request.target.substr(0, request.target.find('?'));
    const auto handler = handlers.find(path);
    if (handler != handlers.end()) {
      response = handler->second(request);
    } else if (routes.count(path) || !FolderAnswer(folder, request, response)) {
      response = Answer(routes, request, silent);
    }
    if (silent) {
      ++this->silent;
      stopped.wait(guard, [this] { return stopping; });
      return;
    }
  }
  if (response.trickleMs > 0) return Trickle(stream, response);
  asio::write(stream, asio::buffer(SerializeHead(response) + response.body));
}

template <class Stream>
void Server::Impl::Trickle(Stream& stream, const Response& response) {
  asio::write(stream, asio::buffer(SerializeHead(response)));
  for (char byte : response.body) {
    std::unique_lock<std::mutex> guard(lock);
    if (stopped.wait_for(guard, std::chrono::milliseconds(response.trickleMs), [this] { return stopping; })) return;
    guard.unlock();
    asio::write(stream, asio::buffer(&byte, 1));
    ++trickled;
  }
}

Server::Server() : impl_(new Impl) { Listen(0); }

Server::Server(const std::string& host, unsigned short port) : impl_(new Impl), host_(host) { Listen(port); }

Server::Server(const std::string& certificateFile, const std::string& keyFile) : impl_(new Impl) {
  impl_->tls.reset(new asio::ssl::context(asio::ssl::context::tls_server));
  impl_->tls->use_certificate_chain_file(certificateFile);
  impl_->tls->use_private_key_file(keyFile, asio::ssl::context::pem);
  Listen(0);
}

void Server::Listen(unsigned short port) {
  boost::system::error_code failed;
  impl_->acceptor.open(tcp::v4());
  impl_->acceptor.bind(tcp::endpoint(asio::ip::make_address(host_), port), failed);
  if (!failed) impl_->acceptor.listen(asio::socket_base::max_listen_connections, failed);
  if (failed) {
    impl_->acceptor.close(failed);
    return;
  }
  port_ = impl_->acceptor.local_endpoint().port();
  impl_->acceptThread = std::thread([this] { impl_->AcceptLoop(); });
}

Server::~Server() {
  boost::system::error_code ignored;
  {
    std::lock_guard<std::mutex> guard(impl_->lock);
    impl_->stopping = true;
    // Wakes every connection still reading or held silent.
    for (auto& socket : impl_->sockets) socket->shutdown(tcp::socket::shutdown_both, ignored);
  }
  impl_->stopped.notify_all();
  // A connection to ourselves releases the blocked accept, which then sees the stop.
  if (impl_->acceptThread.joinable()) {
    tcp::socket poke(impl_->io);
    poke.connect(tcp::endpoint(asio::ip::make_address(host_), port_), ignored);
    impl_->acceptThread.join();
  }
  impl_->acceptor.close(ignored);
  for (auto& connection : impl_->connections) connection.join();
}

std::string Server::Url(const std::string& path) const {
  return std::string(impl_->tls ? "https" : "http") + "://" + host_ + ":" + std::to_string(port_) + path;
}

void Server::SetRoute(const std::string& path, const Response& response) {
  std::lock_guard<std::mutex> guard(impl_->lock);
  impl_->routes[path] = response;
}

void Server::SetHandler(const std::string& path, Handler handler) {
  std::lock_guard<std::mutex> guard(impl_->lock);
  impl_->handlers[path] = std::move(handler);
}

void Server::ServeFolder(const std::string& folder) {
  std::lock_guard<std::mutex> guard(impl_->lock);
  impl_->folder = folder;
}

std::vector<RecordedRequest> Server::Requests() const {
  std::lock_guard<std::mutex> guard(impl_->lock);
  return impl_->requests;
}

int Server::TrickledBytes() const { return impl_->trickled; }

int Server::SilentConnections() const {
  std::lock_guard<std::mutex> guard(impl_->lock);
  return impl_->silent;
}

}  // namespace TestHttp
