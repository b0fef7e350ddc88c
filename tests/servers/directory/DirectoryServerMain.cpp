// The directory test server as a program of its own, for trying the client by hand:
//   DirectoryServer [--port N] [--users FILE] [--entry TYPE=HOST:PORT[,ID]]...
// It prints "listening on 127.0.0.1:<port>" and serves until SIGINT or SIGTERM.
#include <signal.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Platform/kernel/CodePages.h"
#include "servers/directory/DirectoryServer.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: DirectoryServer [--port N] [--users FILE] [--entry TYPE=HOST:PORT[,ID]]...\n");
  return 2;
}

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
  int port = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (i + 1 >= argc) return Usage();
    const std::string value = argv[++i];
    if (option == "--port") {
      port = std::atoi(value.c_str());
    } else if (option == "--users") {
      if (!server.LoadUserFile(value)) {
        std::fprintf(stderr, "cannot read %s\n", value.c_str());
        return 1;
      }
    } else if (option != "--entry" || !AddEntry(server, value)) {
      return Usage();
    }
  }
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  if (port < 0 || port > 65535 || !server.Start(static_cast<uint16_t>(port))) {
    std::fprintf(stderr, "cannot listen on port %d\n", port);
    return 1;
  }
  std::printf("listening on 127.0.0.1:%u\n", server.Port());
  std::fflush(stdout);
  int signal = 0;
  sigwait(&stop, &signal);
  server.Stop();
  return 0;
}
