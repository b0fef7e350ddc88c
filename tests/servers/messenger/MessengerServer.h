// A messenger server for tests, on loopback: datagrams with the 40-byte header over UDP, and the
// same datagrams framed as TU over TCP for relayed clients. It acknowledges every kind-4 datagram
// with the address it came from, learns each user's endpoint from the user's presence, forwards
// what is addressed to another known user (as its own acknowledged datagram, taking that user's
// acknowledgement), and can inject any record to a user. Switches drop its acknowledgements or
// everything it receives. It decodes with the client's own codecs.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Tessel/net/msgr/MsgrHeader.h"
#include "Tessel/net/engine/SocketAddress.h"

namespace TestServers {

class MessengerServer {
 public:
  using Bytes = std::vector<uint8_t>;
  struct Datagram {
    Netlib::SocketAddress peer;  // where it came from, or where it went
    Bytes bytes;
    bool relayed;  // over a TU connection
    MSGR::MsgrHeader Header() const;
  };

  static constexpr int kDefaultId = 10000;

  // Ports 0 let the system choose; the server runs once the constructor returns. Throws
  // std::runtime_error when a socket cannot be made.
  explicit MessengerServer(const std::string& host = "127.0.0.1", uint16_t udpPort = 0, uint16_t tcpPort = 0,
                           int serverId = kDefaultId);
  ~MessengerServer();
  MessengerServer(const MessengerServer&) = delete;
  MessengerServer& operator=(const MessengerServer&) = delete;

  Netlib::SocketAddress UdpAddress() const { return udpAddress_; }
  Netlib::SocketAddress RelayAddress() const { return tcpAddress_; }
  int Id() const { return serverId_; }

  void SetDropAcks(bool drop) { dropAcks_ = drop; }
  void SetDropAll(bool drop) { dropAll_ = drop; }
  // As a server that knows who is whose friend, for clients tried by hand: a user's presence to
  // the server goes on to every other user it knows, and a user new here is given theirs; a log-off
  // notice goes to every other user and forgets the user's presence. Here
  // everybody counts as everybody's friend; a client shows only the rows it has.
  void SetRelayPresence(bool relay) { relayPresence_ = relay; }

  // As a server that knows the group's members: a group message (7007) addressed to the group goes
  // on to every other member it knows the endpoint of, each as its own datagram.
  void SetGroup(int group, const std::vector<int>& members);

  // Whether Received, Sent and Acks keep what passes (they do by default); a long run such as a
  // benchmark's turns it off, since they grow with every datagram.
  void SetKeepTraffic(bool keep) { keepTraffic_ = keep; }
  // Every datagram that arrived (also those the switches dropped), every one sent, and the
  // acknowledgements users sent back.
  std::vector<Datagram> Received() const;
  std::vector<Datagram> Sent() const;
  std::vector<Datagram> Acks() const;
  // The endpoint a user announced itself from, if any.
  bool Endpoint(int user, Netlib::SocketAddress& out) const;

  // Sends the record to the user as an acknowledged datagram (kind 4) from `sender` (the server by
  // default); returns the sequence it carries, 0 for an unknown user.
  int Inject(int user, MSGR::MsgrData& record, int sender = 0);
  // Sends bytes as they stand: from the server's address, or from a second address of the server
  // that no client ever sent to (for a relayed client: in a frame naming that address).
  void SendRaw(const Netlib::SocketAddress& to, const Bytes& bytes);
  void SendRawFromOther(const Netlib::SocketAddress& to, const Bytes& bytes);
  Netlib::SocketAddress OtherAddress() const { return otherAddress_; }
  // Ends every relay connection, as a relay that goes away.
  void CloseRelays();
  // Bytes read from relay connections, frame headers included.
  size_t RelayBytes() const { return relayBytes_.load(); }

 private:
  struct Relay {
    int fd;
    Netlib::SocketAddress peer;
    Bytes pending;
  };
  // Where one recvmmsg puts its datagrams.
  struct UdpBatch {
    static constexpr size_t kSize = 16;
    UdpBatch();
    std::vector<Bytes> buffers;
    std::vector<sockaddr_in> senders;
    std::vector<iovec> iovecs;
    std::vector<mmsghdr> headers;
  };

  void Run();
  void ReadUdp();
  void Accept();
  bool ReadRelay(Relay& relay);  // false when the connection is done
  void OnDatagram(const Netlib::SocketAddress& from, const Bytes& bytes, bool relayed);
  void Acknowledge(const Netlib::SocketAddress& from, const MSGR::MsgrHeader& header);
  // Whether the datagram repeats the last one of its sender and sequence (and remembers it).
  bool IsRepeat(const MSGR::MsgrHeader& header, const Bytes& bytes);
  void Learn(const Netlib::SocketAddress& from, const Bytes& bytes, const MSGR::MsgrHeader& header);
  void Forward(const Bytes& bytes, const MSGR::MsgrHeader& header);
  void RelayPresence(const Bytes& bytes, const MSGR::MsgrHeader& header, bool newcomer);
  void RelayOffline(const Bytes& bytes, const MSGR::MsgrHeader& header);
  void GivePresence(int user);
  void SendAs(int target, Bytes bytes);
  // Over the relay connection of `to` if it has one (in a frame naming the address it comes
  // from), else by UDP.
  void SendTo(const Netlib::SocketAddress& to, const Bytes& bytes, bool fromOther = false);
  uint32_t NextSequence() { return ++sequence_; }

  const int serverId_;
  int udp_ = -1;
  int other_ = -1;
  int listen_ = -1;
  Netlib::SocketAddress udpAddress_;
  Netlib::SocketAddress tcpAddress_;
  Netlib::SocketAddress otherAddress_;
  std::atomic<bool> dropAcks_{false};
  std::atomic<bool> dropAll_{false};
  std::atomic<bool> relayPresence_{false};
  std::atomic<bool> keepTraffic_{true};
  std::map<int, Bytes> presence_;  // each user's last presence to the server, while relaying
  std::atomic<bool> stop_{false};
  std::atomic<uint32_t> sequence_{0};
  std::atomic<size_t> relayBytes_{0};

  mutable std::recursive_mutex lock_;  // everything below
  std::vector<std::unique_ptr<Relay>> relays_;
  std::map<int, Netlib::SocketAddress> endpoints_;
  std::map<int, std::vector<int>> groups_;
  // The last datagram of each (sender, sequence) among the latest kSeenKept ones: a re-send
  // repeats its bytes, a restarted client reuses its sequences with other bytes. A long run (by
  // hand, or a benchmark's) forgets the oldest, which no client re-sends any more.
  static constexpr size_t kSeenKept = 4096;
  std::map<std::pair<int, uint32_t>, Bytes> seen_;
  std::deque<std::pair<int, uint32_t>> seenOrder_;  // oldest first
  std::vector<Datagram> received_;
  std::vector<Datagram> sent_;
  std::vector<Datagram> acks_;

  UdpBatch udpBatch_;  // the server thread's own
  std::thread thread_;
};

}  // namespace TestServers
