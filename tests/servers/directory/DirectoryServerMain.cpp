// The directory test server as a program of its own, for trying the client by hand:
//   DirectoryServer [--port N] [--users FILE] [--entry TYPE=HOST:PORT[,ID]]...
// It prints "listening on 127.0.0.1:<port>" and serves until SIGINT or SIGTERM.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Platform/kernel/CodePages.h"
#include "servers/ServerProgram.h"
#include "servers/directory/DirectoryServer.h"

namespace {

// "MSGR=127.0.0.1:7000,3": the entry's kind, address and server number (default 1).
bool AddEntry(TestServers::DirectoryServer& server, const std::string& text) {
  const size_t equals = text.find('=');
  if (equals == std::string::npos || equals == 0) return false;
  std::string address = text.substr(equals + 1);
  int id = 1;
  const size_t comma = address.find(',');
  if (comma != std::string::npos) {
    id = std::atoi(address.c_str() + comma + 1);
    address.resize(comma);
  }
  if (address.find(':') == std::string::npos) return false;
  server.AddEntry(Platform::Utf8ToWide(text.substr(0, equals)), Platform::Utf8ToWide(address), id);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "C.UTF-8");
  TestServers::DirectoryServer server;
  uint16_t port = 0;
  std::string users;
  if (!TestServers::ServerOptions("DirectoryServer [--port N] [--users FILE] [--entry TYPE=HOST:PORT[,ID]]...")
           .Port("--port", port)
           .Text("--users", users)
           .Each("--entry", [&](const std::string& entry) { return AddEntry(server, entry); })
           .Parse(argc, argv))
    return 2;
  if (!users.empty() && !server.LoadUserFile(users)) {
    std::fprintf(stderr, "cannot read %s\n", users.c_str());
    return 1;
  }
  return TestServers::Serve([&] {
    if (!server.Start(port)) {
      std::fprintf(stderr, "cannot listen on port %u\n", port);
      return 1;
    }
    TestServers::Announce("listening on 127.0.0.1:" + std::to_string(server.Port()));
    TestServers::WaitForStop();
    server.Stop();
    return 0;
  });
}
