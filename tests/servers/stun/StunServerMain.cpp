// The NAT-traversal test server as a program, to run clients against by hand:
//   StunServer [--host 127.0.0.1] [--port N] [--answer-pair] [--drop-handshakes] [--forward-direct] [--loss PERCENT]
// It prints its address and serves until it is interrupted.
#include <csignal>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "servers/stun/StunServer.h"

namespace {

void Usage() {
  std::fprintf(stderr, "usage: StunServer [--host ADDR] [--port N] [--answer-pair] [--drop-handshakes] [--forward-direct] [--loss PERCENT]\n");
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "C.UTF-8");
  TestServers::StunServer::Options options;
  int port = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--host" && hasValue) {
      options.host = argv[++i];
    } else if (arg == "--port" && hasValue) {
      port = std::atoi(argv[++i]);
    } else if (arg == "--answer-pair") {
      options.answerPair = true;
    } else if (arg == "--drop-handshakes") {
      options.dropHandshakes = true;
    } else if (arg == "--forward-direct") {
      options.forwardDirect = true;
    } else if (arg == "--loss" && hasValue) {
      options.lossPercent = std::atoi(argv[++i]);
    } else {
      Usage();
      return 2;
    }
  }
  if (port < 0 || port > 65535) {
    Usage();
    return 2;
  }
  options.port = static_cast<uint16_t>(port);
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // before the server's thread starts
  try {
    TestServers::StunServer server(options);
    std::printf("stun test server %s\n", server.Address().ToString().c_str());
    std::fflush(stdout);
    int received = 0;
    sigwait(&signals, &received);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
