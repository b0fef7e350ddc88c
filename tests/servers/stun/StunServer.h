// A NAT-traversal server for tests, on loopback, speaking the 26-byte header with the client's own
// codecs. It acknowledges the mode-8 datagrams addressed to it, pairs the two join requests of a
// session and answers each member with JoinStunPair2 (or, switched, JoinStunPair) holding the
// addresses it saw and the private ones the members reported, and relays StunKeep and DataPackage
// datagrams (acknowledgements of them included) to their receiver. With handshakes dropped it
// announces a sink of its own as every member's address, so the members' handshakes are lost and
// they fall back to the relay even on loopback.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Tessel/net/engine/SocketAddress.h"
#include "Tessel/net/stun/StunHeader.h"

namespace TestServers {

class StunServer {
 public:
  using Bytes = std::vector<uint8_t>;
  struct Options {
    std::string host = "127.0.0.1";
    uint16_t port = 0;        // 0: the system chooses
    bool answerPair = false;  // answer with JoinStunPair instead of JoinStunPair2
    bool dropHandshakes = false;
  };
  struct Datagram {
    Netlib::SocketAddress peer;  // where it came from, or where it went
    Bytes bytes;
    STUN::StunHeader Header() const { return STUN::StunHeader::Read(bytes.data()); }
  };

  // The server runs once the constructor returns. Throws std::runtime_error when a socket cannot
  // be made.
  explicit StunServer(const Options& options);
  ~StunServer();
  StunServer(const StunServer&) = delete;
  StunServer& operator=(const StunServer&) = delete;

  Netlib::SocketAddress Address() const { return address_; }
  // Where members' handshakes go while they are dropped.
  Netlib::SocketAddress SinkAddress() const { return sinkAddress_; }

  // Every datagram of at least a header that reached the server, every one relayed, and the
  // number the sink swallowed.
  std::vector<Datagram> Received() const;
  std::vector<Datagram> Relayed() const;
  int Swallowed() const { return swallowed_.load(); }

 private:
  struct Member {
    int id = 0;
    int slot = 0;  // 1 for member A, 2 for member B
    Netlib::SocketAddress seen;
    Netlib::SocketAddress reported;
  };

  void Run();
  void ReadSocket();
  void OnDatagram(const Netlib::SocketAddress& from, const Bytes& bytes);
  void OnJoin(const Netlib::SocketAddress& from, const Bytes& bytes, const STUN::StunHeader& h);
  void Answer(int session, const Member& to, const Member& a, const Member& b);
  void Relay(const Bytes& bytes, const STUN::StunHeader& h);
  void Send(const Netlib::SocketAddress& to, const Bytes& bytes);

  const Options options_;
  int fd_ = -1;
  int sink_ = -1;
  Netlib::SocketAddress address_;
  Netlib::SocketAddress sinkAddress_;
  std::atomic<bool> stop_{false};
  std::atomic<int> swallowed_{0};
  mutable std::mutex lock_;
  std::map<int, std::vector<Member>> sessions_;
  std::vector<Datagram> received_;
  std::vector<Datagram> relayed_;
  std::thread thread_;
};

}  // namespace TestServers
