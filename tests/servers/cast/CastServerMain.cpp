// The cast server as a program, to run casters and viewers against by hand:
//   CastServer [--host 127.0.0.1] [--port N]
// It prints its address, and its counts when it is interrupted.
#include <string>

#include "servers/ServerProgram.h"
#include "servers/cast/CastServer.h"

int main(int argc, char** argv) {
  std::string host = "127.0.0.1";
  uint16_t port = 0;
  if (!TestServers::ServerOptions("CastServer [--host ADDR] [--port N]").Text("--host", host).Port("--port", port).Parse(argc, argv))
    return 2;
  return TestServers::Serve([&] {
    TestServers::CastServer server(host, port);
    TestServers::Announce("cast server " + server.Address().ToString());
    TestServers::WaitForStop();
    TestServers::Announce("joins " + std::to_string(server.Joins()) + " leaves " + std::to_string(server.Leaves()) +
                          " forwarded " + std::to_string(server.Forwarded()));
    return 0;
  });
}
