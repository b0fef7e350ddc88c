// The test HTTP server as a program of its own, for trying the client by hand:
//   HttpTestServer                    plain HTTP
//   HttpTestServer <cert.pem> <key>   HTTPS
// It prints "port <n>" and serves until its standard input ends.
#include <iostream>
#include <memory>
#include <string>

#include "servers/http/HttpTestServer.h"

namespace {

const char kUsage[] =
    "usage: HttpTestServer [<certificate.pem> <key.pem>]\n"
    "Serves plain HTTP, or HTTPS with the certificate and its key, on a port of loopback that it\n"
    "prints (\"port <n>\"), until its standard input ends.\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--help") {
    std::cout << kUsage;
    return 0;
  }
  std::unique_ptr<TestHttp::Server> server;
  if (argc == 3 && argv[1][0] != '-' && argv[2][0] != '-') {
    server.reset(new TestHttp::Server(argv[1], argv[2]));
  } else if (argc == 1) {
    server.reset(new TestHttp::Server);
  } else {
    std::cerr << kUsage;
    return 2;
  }
  std::cout << "port " << server->Port() << std::endl;
  std::string line;
  while (std::getline(std::cin, line)) {
  }
  return 0;
}
