// A NAT-traversal server for tests, on loopback, speaking the 26-byte header with the client's own
// codecs. It acknowledges the mode-8 datagrams addressed to it, pairs the two join requests of a
// session and answers each member with JoinStunPair2 (or, switched, JoinStunPair) holding the
// addresses it saw and the private ones the members reported, and relays StunKeep and DataPackage
// datagrams (acknowledgements of them included) to their receiver. With handshakes dropped it
// announces a sink of its own as every member's address, so the members' handshakes are lost and
// they fall back to the relay even on loopback. With a direct forwarder it announces, for each
// member of the first session, a socket of its own that passes datagrams on to that member as if
// they came straight from the other, so the members connect directly and the forwarder sees their
// data. Data (DataPackage) relayed or forwarded can be lost at a seeded rate, or all of it while
// the server is silenced.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <random>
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
    bool forwardDirect = false;  // the members' direct path goes through the forwarder
    int lossPercent = 0;         // of relayed or forwarded data
    unsigned lossSeed = 1;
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
  // Data relayed or forwarded, and data lost on the way.
  int DataPassed() const { return passed_.load(); }
  int DataLost() const { return lost_.load(); }
  // While silent no data is relayed or forwarded (keep-alives still are).
  void SetSilent(bool silent) { silent_ = silent; }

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
  void ReadForwarder(int slot);
  // False when the datagram is data to be lost.
  bool PassData(const STUN::StunHeader& h);
  Netlib::SocketAddress Announced(const Member& m, const Netlib::SocketAddress& address) const;

  const Options options_;
  int fd_ = -1;
  int sink_ = -1;
  Netlib::SocketAddress address_;
  Netlib::SocketAddress sinkAddress_;
  std::atomic<bool> stop_{false};
  std::atomic<int> swallowed_{0};
  std::atomic<int> passed_{0};
  std::atomic<int> lost_{0};
  std::atomic<bool> silent_{false};
  int forwarders_[2] = {-1, -1};  // for the members of slot 1 and 2
  Netlib::SocketAddress forwarderAddress_[2];
  Netlib::SocketAddress forwardTo_[2];  // under lock_
  int forwardSession_ = 0;              // under lock_
  std::minstd_rand loss_;               // under lock_
  mutable std::mutex lock_;
  std::map<int, std::vector<Member>> sessions_;
  std::vector<Datagram> received_;
  std::vector<Datagram> relayed_;
  std::thread thread_;
};

}  // namespace TestServers
