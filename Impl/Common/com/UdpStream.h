// One connection of the stream over UDP (socket type 3), without a socket: datagrams and the time
// go in, datagrams to send and whole blocks come out. The client socket drives one over its own
// UDP socket; a server drives one per peer over a shared one.
//
// Every datagram starts with its kind (u8) and the connection's id (u32, chosen by the client);
// numbers are little-endian:
//   1 hello    client -> server, repeated until answered
//   2 welcome  server -> client, the answer to each hello
//   3 piece    u32 sequence, u32 block length, u32 offset, bytes: a piece of a reliable block
//   4 ack      u32 the next sequence expected (every earlier piece arrived)
//   5 datagram u32 block number, u32 block length, u32 offset, bytes: a piece of an unreliable one
//   6 alive    sent when nothing else was sent for a while
//   7 close    the sender ends the connection
// Reliable blocks are cut into pieces numbered one after another; the receiver hands them on in order
// (holding a few that come early) and acknowledges each, the sender keeps a window of pieces in flight and sends them all
// again when the oldest stays unacknowledged. An unreliable block is handed on only when all its
// pieces came in order; one missing piece drops it whole. A connection that hears nothing for
// kSilenceMs is lost.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

class UdpStream {
 public:
  enum class Role { kClient, kServer };

  static constexpr uint64_t kHelloEveryMs = 250;
  static constexpr uint64_t kResendAfterMs = 200;
  static constexpr uint64_t kAliveEveryMs = 1000;
  static constexpr uint64_t kSilenceMs = 10000;
  // Bytes of pieces in flight (at least one piece), well inside a receiver's default buffer.
  static constexpr size_t kWindowBytes = 128 * 1024;
  static constexpr size_t kHeader = 17;  // of a piece or a datagram
  static constexpr size_t kDefaultPiece = 1200;
  // Reliable bytes waiting to go: a send beyond them is refused, not queued without end.
  static constexpr size_t kMostQueued = 64u * 1024 * 1024;

  // What one call asks of the owner, to be done outside the owner's lock, in this order.
  struct Output {
    std::vector<std::string> datagrams;  // to the peer
    std::vector<std::string> blocks;     // received whole
    bool connected = false;              // the handshake has just completed
    bool lost = false;                   // the connection has just been lost
  };

  // `pieceBytes` is the payload of one datagram (bounded to what a datagram can carry).
  UdpStream(Role role, uint32_t id, uint64_t nowMs, size_t pieceBytes = kDefaultPiece);

  // The id of a hello datagram, or 0 when it is none: a server makes a connection for it.
  static uint32_t HelloId(const char* data, size_t length);

  // The client's first hello.
  void Start(uint64_t nowMs, Output* out);
  void Receive(const char* data, size_t length, uint64_t nowMs, Output* out);
  // Re-sends, hellos, keep-alives and the silence check that are due.
  void Tick(uint64_t nowMs, Output* out);
  // False when not connected, the block is empty or too large, or too much waits already.
  bool SendReliable(const char* data, size_t length, uint64_t nowMs, Output* out);
  bool SendUnreliable(const char* data, size_t length, uint64_t nowMs, Output* out);
  // The close datagram; nothing is reported and the connection takes nothing more.
  void Close(Output* out);

  // When Tick has something to do next.
  uint64_t NextDueMs() const;
  bool Connected() const { return state_ == State::kConnected; }
  bool Ended() const { return state_ == State::kEnded; }
  uint32_t Id() const { return id_; }

 private:
  enum class State { kConnecting, kConnected, kEnded };
  struct Piece {
    uint32_t sequence;
    std::string datagram;
  };
  // Pieces taken ahead of a missing one.
  static constexpr uint32_t kMostAhead = 128;
  struct PieceHeader {
    uint32_t number, length, offset;
    size_t count;
    const char* bytes;
  };
  struct Assembly {
    std::string bytes;
    uint32_t length = 0;
    uint32_t number = 0;
    bool open = false;
  };

  std::string Control(uint8_t kind) const;
  void Send(std::string datagram, uint64_t nowMs, Output* out);
  void Lose(Output* out);
  void Fill(uint64_t nowMs, Output* out);
  static bool ReadPiece(const char* data, size_t size, PieceHeader* piece);
  static bool Append(const PieceHeader& piece, std::string* bytes, uint32_t* length);
  void OnPiece(const char* data, size_t length, Output* out);
  bool Take(const PieceHeader& piece, Output* out);
  void OnAck(const char* data, size_t length, uint64_t nowMs, Output* out);
  void OnDatagram(const char* data, size_t length, Output* out);

  const Role role_;
  const uint32_t id_;
  const size_t pieceBytes_;
  State state_ = State::kConnecting;
  uint64_t lastHeard_, lastSent_;

  // Sending: pieces sent and not yet acknowledged, then those waiting for room in the window.
  std::deque<Piece> inFlight_, waiting_;
  size_t waitingBytes_ = 0;
  uint32_t nextSequence_ = 0;
  uint64_t oldestSentAt_ = 0;
  uint32_t nextDatagram_ = 0;

  // Receiving.
  uint32_t expected_ = 0;
  std::map<uint32_t, std::string> ahead_;
  Assembly reliable_, unreliable_;
};

// The server side over one UDP socket: a connection per peer address, made by its hello (a hello
// with a new id from the same address replaces the old connection). The owner sends each
// connection's datagrams to its address.
class UdpStreamHost {
 public:
  // A peer by its IPv4 address and port, both in network order as sockets give them.
  struct Peer {
    uint32_t address = 0;
    uint16_t port = 0;
    bool operator<(const Peer& other) const {
      return address != other.address ? address < other.address : port < other.port;
    }
  };
  using Outputs = std::vector<std::pair<Peer, UdpStream::Output>>;

  void Receive(const Peer& from, const char* data, size_t length, uint64_t nowMs, Outputs* out);
  void Tick(uint64_t nowMs, Outputs* out);
  bool Send(const Peer& to, const char* data, size_t length, bool reliable, uint64_t nowMs, Outputs* out);
  // The close datagram to the peer; its connection ends without a loss.
  void Close(const Peer& to, Outputs* out);
  uint64_t NextDueMs() const;
  std::vector<Peer> Peers() const;
  size_t Connections() const { return connections_.size(); }

 private:
  std::map<Peer, UdpStream> connections_;
};
