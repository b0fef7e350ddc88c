// One media server of the meeting test server: UDP datagrams, the same datagrams in TU frames
// over TCP connections (meeting kind 17), and socket-library connections whose blocks are the
// packets (the other kinds): over TCP, or the stream over UDP. Members are learned from their control packets (4/3 and 10/9) or
// their registration (32; 14 is a heartbeat, 33 a leave); audio and video packets are relayed to
// the meeting's other members, each by the way it reached the server.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Common/com/UdpStream.h"
#include "Tessel/net/engine/SocketAddress.h"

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
  Netlib::SocketAddress NetwireAddress() const { return netwireAddress_; }
  // The stream over UDP; its second port is set, which is how a client tells it from the others.
  Netlib::SocketAddress StreamAddress() const { return streamAddress_; }
  int Relayed() const { return relayed_.load(); }
  int Registrations() const { return registrations_.load(); }
  // From any thread: closes the member's connection at the next pass of the server's thread.
  void Drop(int userId) { dropping_ = userId; }

  // The owner's poll loop: the descriptors to watch, then what they reported.
  void AddFds(std::vector<pollfd>* fds) const;
  void Serve(const std::vector<pollfd>& fds);

 private:
  // A member's fd when it came over the stream over UDP.
  static constexpr int kOverStream = -2;
  struct Member {
    int meetId = 0;
    int fd = -1;  // its TCP connection, -1 for UDP or kOverStream
    Netlib::SocketAddress address;
  };

  struct Stream {
    bool netwire = false;  // blocks behind their length, else TU frames
    std::string pending;
  };

  void ReadDatagram();
  void ReadStreamDatagram();
  // Sends what the stream's connections ask for and takes the blocks they received.
  void Handle(UdpStreamHost::Outputs& outputs);
  bool ReadStream(int fd, Stream& stream);
  void Packet(int fd, const Netlib::SocketAddress& from, const char* data, size_t length);
  void SendTo(const Member& member, const char* data, size_t length);

  Netlib::SocketAddress udpAddress_, tcpAddress_, netwireAddress_, streamAddress_;
  int udp_ = -1, listener_ = -1, netwireListener_ = -1, streamUdp_ = -1;
  UdpStreamHost streams_over_udp_;
  std::map<int, Stream> streams_;  // TCP connections
  std::map<int, Member> members_;       // by user id
  std::atomic<int> relayed_{0};
  std::atomic<int> registrations_{0};
  std::atomic<int> dropping_{0};
};

}  // namespace TestServers
