// The test HTTP server as a program of its own, for trying the client by hand:
//   HttpTestServer                    plain HTTP
//   HttpTestServer <cert.pem> <key>   HTTPS
// It prints "port <n>" and serves until its standard input ends.
#include <iostream>
#include <memory>
#include <string>

#include "servers/http/HttpTestServer.h"

int main(int argc, char** argv) {
  std::unique_ptr<TestHttp::Server> server;
  if (argc == 3) {
    server.reset(new TestHttp::Server(argv[1], argv[2]));
  } else if (argc == 1) {
    server.reset(new TestHttp::Server);
  } else {
    std::cerr << "usage: HttpTestServer [<certificate.pem> <key.pem>]\n";
    return 2;
  }
  std::cout << "port " << server->Port() << std::endl;
  std::string line;
  while (std::getline(std::cin, line)) {
  }
  return 0;
}
