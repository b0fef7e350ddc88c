// The meeting test servers as a program, to run clients against by hand:
//   MeetingServer [--host 127.0.0.1]
// It prints its endpoints and serves until it is interrupted.
#include <csignal>
#include <cstdio>
#include <exception>
#include <string>

#include "servers/meeting/MeetingServer.h"

int main(int argc, char** argv) {
  std::string host = "127.0.0.1";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--host" && i + 1 < argc) {
      host = argv[++i];
    } else {
      std::fprintf(stderr, "usage: MeetingServer [--host ADDR]\n");
      return 2;
    }
  }
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // before the server's thread starts
  try {
    TestServers::MeetingServer server(host);
    const auto text = [](const Netlib::SocketAddress& address) { return address.ToString(); };
    std::printf("mcu tcp %s netwire %s\n", text(server.McuAddress()).c_str(), text(server.McuNetwireAddress()).c_str());
    std::printf("audio udp %s tcp %s netwire %s stream %s\n", text(server.AudioAddress()).c_str(),
                text(server.AudioTcpAddress()).c_str(), text(server.AudioNetwireAddress()).c_str(),
                text(server.AudioStreamAddress()).c_str());
    std::printf("video udp %s tcp %s netwire %s stream %s\n", text(server.VideoAddress()).c_str(),
                text(server.VideoTcpAddress()).c_str(), text(server.VideoNetwireAddress()).c_str(),
                text(server.VideoStreamAddress()).c_str());
    std::fflush(stdout);
    int received = 0;
    sigwait(&signals, &received);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
