// One media server of the meeting test server: UDP datagrams, and the same datagrams in TU
// frames over TCP connections. Members are learned from their control packets; audio and video
// packets are relayed to the meeting's other members, each by the way it reached the server.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Tessel/net/SocketAddress.h"

struct pollfd;

namespace TestServers {

class MediaServer {
 public:
  explicit MediaServer(const std::string& host);
  ~MediaServer();
  MediaServer(const MediaServer&) = delete;
  MediaServer& operator=(const MediaServer&) = delete;

  Netlib::SocketAddress UdpAddress() const { return udpAddress_; }
  Netlib::SocketAddress TcpAddress() const { return tcpAddress_; }
  int Relayed() const { return relayed_.load(); }

  // The owner's poll loop: the descriptors to watch, then what they reported.
  void AddFds(std::vector<pollfd>* fds) const;
  void Serve(const std::vector<pollfd>& fds);

 private:
  struct Member {
    int meetId = 0;
    int fd = -1;  // its TCP connection, or -1 for UDP
    Netlib::SocketAddress address;
  };

  void ReadDatagram();
  bool ReadStream(int fd);
  void Packet(int fd, const Netlib::SocketAddress& from, const char* data, size_t length);
  void SendTo(const Member& member, const char* data, size_t length);

  Netlib::SocketAddress udpAddress_, tcpAddress_;
  int udp_ = -1, listener_ = -1;
  std::map<int, std::string> streams_;  // TCP connections and their unframed bytes
  std::map<int, Member> members_;       // by user id
  std::atomic<int> relayed_{0};
};

}  // namespace TestServers
