// The NAT-traversal test server as a program, to run clients against by hand:
//   StunServer [--host 127.0.0.1] [--port N] [--answer-pair] [--drop-handshakes] [--forward-direct] [--loss PERCENT]
// It prints its address and serves until it is interrupted.
#include <clocale>
#include <string>

#include "servers/ServerProgram.h"
#include "servers/stun/StunServer.h"

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "C.UTF-8");
  TestServers::StunServer::Options options;
  if (!TestServers::ServerOptions(
           "StunServer [--host ADDR] [--port N] [--answer-pair] [--drop-handshakes] [--forward-direct] [--loss PERCENT]")
           .Text("--host", options.host)
           .Port("--port", options.port)
           .Flag("--answer-pair", options.answerPair)
           .Flag("--drop-handshakes", options.dropHandshakes)
           .Flag("--forward-direct", options.forwardDirect)
           .Number("--loss", options.lossPercent)
           .Parse(argc, argv))
    return 2;
  return TestServers::Serve([&] {
    TestServers::StunServer server(options);
    TestServers::Announce("stun test server " + server.Address().ToString());
    TestServers::WaitForStop();
    return 0;
  });
}
