// The TU relay as a program, to run clients against by hand:
//   TuRelay [--host 127.0.0.1] [--port N]
// It prints its address and relays until it is interrupted.
#include <string>

#include "servers/ServerProgram.h"
#include "servers/relay/TuRelay.h"

int main(int argc, char** argv) {
  std::string host = "127.0.0.1";
  uint16_t port = 0;
  if (!TestServers::ServerOptions("TuRelay [--host ADDR] [--port N]").Text("--host", host).Port("--port", port).Parse(argc, argv))
    return 2;
  return TestServers::Serve([&] {
    TestServers::TuRelay relay(host, port);
    TestServers::Announce("tu relay " + relay.Address().ToString());
    TestServers::WaitForStop();
    return 0;
  });
}
