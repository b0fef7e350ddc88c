// The messenger test server as a program, to run the client against by hand:
//   MessengerServer [--host 127.0.0.1] [--udp-port N] [--tcp-port N] [--id N] [--drop-acks]
//                   [--relay-presence]
// It prints its two addresses and serves until it is interrupted.
#include <csignal>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "servers/messenger/MessengerServer.h"

namespace {

void Usage() {
  std::fprintf(stderr, "usage: MessengerServer [--host ADDR] [--udp-port N] [--tcp-port N] [--id N] [--drop-acks] [--relay-presence]\n");
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "C.UTF-8");
  std::string host = "127.0.0.1";
  int udpPort = 0, tcpPort = 0, id = TestServers::MessengerServer::kDefaultId;
  bool dropAcks = false, relayPresence = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--host" && hasValue) host = argv[++i];
    else if (arg == "--udp-port" && hasValue) udpPort = std::atoi(argv[++i]);
    else if (arg == "--tcp-port" && hasValue) tcpPort = std::atoi(argv[++i]);
    else if (arg == "--id" && hasValue) id = std::atoi(argv[++i]);
    else if (arg == "--drop-acks") dropAcks = true;
    else if (arg == "--relay-presence") relayPresence = true;
    else {
      Usage();
      return 2;
    }
  }
  if (udpPort < 0 || udpPort > 65535 || tcpPort < 0 || tcpPort > 65535) {
    Usage();
    return 2;
  }
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // before the server's thread starts
  try {
    TestServers::MessengerServer server(host, static_cast<uint16_t>(udpPort), static_cast<uint16_t>(tcpPort), id);
    server.SetDropAcks(dropAcks);
    server.SetRelayPresence(relayPresence);
    std::printf("messenger test server id=%d udp=%s tcp=%s\n", id, server.UdpAddress().ToString().c_str(),
                server.RelayAddress().ToString().c_str());
    std::fflush(stdout);
    int received = 0;
    sigwait(&signals, &received);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
