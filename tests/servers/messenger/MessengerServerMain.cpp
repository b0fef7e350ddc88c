// The messenger test server as a program, to run the client against by hand:
//   MessengerServer [--host 127.0.0.1] [--udp-port N] [--tcp-port N] [--id N] [--drop-acks]
//                   [--relay-presence]
// It prints its two addresses and serves until it is interrupted.
#include <clocale>
#include <string>

#include "servers/ServerProgram.h"
#include "servers/messenger/MessengerServer.h"

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "C.UTF-8");
  std::string host = "127.0.0.1";
  uint16_t udpPort = 0, tcpPort = 0;
  int id = TestServers::MessengerServer::kDefaultId;
  bool dropAcks = false, relayPresence = false;
  if (!TestServers::ServerOptions(
           "MessengerServer [--host ADDR] [--udp-port N] [--tcp-port N] [--id N] [--drop-acks] [--relay-presence]")
           .Text("--host", host)
           .Port("--udp-port", udpPort)
           .Port("--tcp-port", tcpPort)
           .Number("--id", id)
           .Flag("--drop-acks", dropAcks)
           .Flag("--relay-presence", relayPresence)
           .Parse(argc, argv))
    return 2;
  return TestServers::Serve([&] {
    TestServers::MessengerServer server(host, udpPort, tcpPort, id);
    server.SetDropAcks(dropAcks);
    server.SetRelayPresence(relayPresence);
    TestServers::Announce("messenger test server id=" + std::to_string(id) + " udp=" + server.UdpAddress().ToString() +
                          " tcp=" + server.RelayAddress().ToString());
    TestServers::WaitForStop();
    return 0;
  });
}
