// The meeting test servers as a program, to run clients against by hand:
//   MeetingServer [--host 127.0.0.1]
// It prints its endpoints and serves until it is interrupted.
#include <string>

#include "servers/ServerProgram.h"
#include "servers/meeting/MeetingServer.h"

int main(int argc, char** argv) {
  std::string host = "127.0.0.1";
  if (!TestServers::ServerOptions("MeetingServer [--host ADDR]").Text("--host", host).Parse(argc, argv)) return 2;
  return TestServers::Serve([&] {
    TestServers::MeetingServer server(host);
    const auto text = [](const Netlib::SocketAddress& address) { return address.ToString(); };
    TestServers::Announce("mcu tcp " + text(server.McuAddress()) + " netwire " + text(server.McuNetwireAddress()));
    TestServers::Announce("audio udp " + text(server.AudioAddress()) + " tcp " + text(server.AudioTcpAddress()) +
                          " netwire " + text(server.AudioNetwireAddress()) + " stream " +
                          text(server.AudioStreamAddress()));
    TestServers::Announce("video udp " + text(server.VideoAddress()) + " tcp " + text(server.VideoTcpAddress()) +
                          " netwire " + text(server.VideoNetwireAddress()) + " stream " +
                          text(server.VideoStreamAddress()));
    TestServers::WaitForStop();
    return 0;
  });
}
