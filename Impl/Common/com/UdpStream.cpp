#include "Common/com/UdpStream.h"

#include <algorithm>

#include "Common/com/Netwire.h"

namespace {

enum Kind : uint8_t { kHello = 1, kWelcome = 2, kPiece = 3, kAck = 4, kDatagram = 5, kAlive = 6, kClose = 7 };

// What fits one datagram on the wire beside the header.
constexpr size_t kLargestPiece = 65507 - UdpStream::kHeader;
constexpr size_t kSmallestPiece = 64;

void PutU32(std::string* out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}

uint32_t GetU32(const char* data) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(data[i]);
  return value;
}

// Sequence numbers wrap: a is before b when the distance from a to b is less than half the space.
bool Before(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) < 0; }

std::string PieceDatagram(uint8_t kind, uint32_t id, uint32_t number, uint32_t length, uint32_t offset,
                          const char* bytes, size_t count) {
  std::string datagram(1, static_cast<char>(kind));
  PutU32(&datagram, id);
  PutU32(&datagram, number);
  PutU32(&datagram, length);
  PutU32(&datagram, offset);
  datagram.append(bytes, count);
  return datagram;
}

}  // namespace

// A piece's header fields, checked against one another: false for a piece no sender of ours makes.
bool UdpStream::ReadPiece(const char* data, size_t size, PieceHeader* piece) {
  if (size <= kHeader) return false;
  piece->number = GetU32(data + 5);
  piece->length = GetU32(data + 9);
  piece->offset = GetU32(data + 13);
  piece->bytes = data + kHeader;
  piece->count = size - kHeader;
  if (piece->length == 0 || piece->length > static_cast<uint32_t>(ICom_Base::kLargestBlock)) return false;
  return piece->offset <= piece->length && piece->count <= piece->length - piece->offset;
}

// Adds a checked piece to an assembly that expects it at its end; true when the block is whole.
bool UdpStream::Append(const PieceHeader& piece, std::string* bytes, uint32_t* length) {
  if (piece.offset == 0) {
    bytes->clear();
    *length = piece.length;
  }
  bytes->append(piece.bytes, piece.count);
  return bytes->size() == *length;
}

UdpStream::UdpStream(Role role, uint32_t id, uint64_t nowMs, size_t pieceBytes)
    : role_(role),
      id_(id),
      pieceBytes_(std::clamp(pieceBytes, kSmallestPiece, kLargestPiece)),
      state_(role == Role::kServer ? State::kConnected : State::kConnecting),
      lastHeard_(nowMs),
      lastSent_(nowMs) {}

uint32_t UdpStream::HelloId(const char* data, size_t length) {
  if (length != 5 || static_cast<uint8_t>(data[0]) != kHello) return 0;
  return GetU32(data + 1);
}

std::string UdpStream::Control(uint8_t kind) const {
  std::string datagram(1, static_cast<char>(kind));
  PutU32(&datagram, id_);
  return datagram;
}

void UdpStream::Send(std::string datagram, uint64_t nowMs, Output* out) {
  lastSent_ = nowMs;
  out->datagrams.push_back(std::move(datagram));
}

void UdpStream::Lose(Output* out) {
  if (state_ == State::kEnded) return;
  state_ = State::kEnded;
  out->lost = true;
  inFlight_.clear();
  waiting_.clear();
  waitingBytes_ = 0;
  ahead_.clear();
}

void UdpStream::Start(uint64_t nowMs, Output* out) {
  if (role_ == Role::kClient && state_ == State::kConnecting) Send(Control(kHello), nowMs, out);
}

void UdpStream::Close(Output* out) {
  if (state_ == State::kEnded) return;
  out->datagrams.push_back(Control(kClose));
  state_ = State::kEnded;
  inFlight_.clear();
  waiting_.clear();
  waitingBytes_ = 0;
}

void UdpStream::Receive(const char* data, size_t length, uint64_t nowMs, Output* out) {
  if (state_ == State::kEnded || length < 5 || GetU32(data + 1) != id_) return;
  const uint8_t kind = static_cast<uint8_t>(data[0]);
  if (kind == kHello) {
    // A server answers every hello: its welcome may have been lost.
    if (role_ == Role::kServer && length == 5) Send(Control(kWelcome), nowMs, out);
    lastHeard_ = nowMs;
    return;
  }
  if (state_ == State::kConnecting) {
    if (kind != kWelcome || length != 5) return;
    state_ = State::kConnected;
    out->connected = true;
    lastHeard_ = nowMs;
    return;
  }
  lastHeard_ = nowMs;
  switch (kind) {
    case kPiece:
      OnPiece(data, length, out);
      if (state_ != State::kEnded) {
        std::string ack = Control(kAck);
        PutU32(&ack, expected_);
        Send(std::move(ack), nowMs, out);
      }
      return;
    case kAck:
      OnAck(data, length, nowMs, out);
      return;
    case kDatagram:
      OnDatagram(data, length, out);
      return;
    case kClose:
      Lose(out);
      return;
    default:
      return;  // a welcome repeated, a keep-alive: only heard
  }
}

void UdpStream::OnPiece(const char* data, size_t length, Output* out) {
  PieceHeader piece;
  if (!ReadPiece(data, length, &piece)) return;
  if (piece.number != expected_) {
    // A piece that came before an earlier one waits for it, within bounds; a repeat is dropped.
    if (Before(expected_, piece.number) && piece.number - expected_ < kMostAhead) {
      ahead_.emplace(piece.number, std::string(data, length));
    }
    return;
  }
  if (!Take(piece, out)) return;
  for (auto next = ahead_.find(expected_); next != ahead_.end(); next = ahead_.find(expected_)) {
    const std::string held = std::move(next->second);
    ahead_.erase(next);
    ReadPiece(held.data(), held.size(), &piece);
    if (!Take(piece, out)) return;
  }
}

// The next piece in sequence: it starts a block or continues the open one where it stands;
// anything else is no peer of ours and ends the connection.
bool UdpStream::Take(const PieceHeader& piece, Output* out) {
  const bool starts = piece.offset == 0;
  if (starts == reliable_.open || (!starts && piece.offset != reliable_.bytes.size()) ||
      (!starts && piece.length != reliable_.length)) {
    Lose(out);
    return false;
  }
  ++expected_;
  reliable_.open = !Append(piece, &reliable_.bytes, &reliable_.length);
  if (reliable_.open) return true;
  out->blocks.push_back(std::move(reliable_.bytes));
  reliable_.bytes.clear();
  return true;
}

void UdpStream::OnAck(const char* data, size_t length, uint64_t nowMs, Output* out) {
  if (length != 9) return;
  const uint32_t next = GetU32(data + 5);
  if (Before(nextSequence_, next)) return;  // acknowledges what was never sent
  bool moved = false;
  while (!inFlight_.empty() && Before(inFlight_.front().sequence, next)) {
    inFlight_.pop_front();
    moved = true;
  }
  if (!moved) return;
  oldestSentAt_ = nowMs;
  Fill(nowMs, out);
}

void UdpStream::OnDatagram(const char* data, size_t length, Output* out) {
  PieceHeader piece;
  if (!ReadPiece(data, length, &piece)) return;
  Assembly& block = unreliable_;
  const bool continues = block.open && piece.number == block.number && piece.length == block.length &&
                         piece.offset == block.bytes.size();
  if (!continues) {
    block.open = false;  // a piece lost or out of order drops the block it belonged to
    if (piece.offset != 0) return;
    block.number = piece.number;
  }
  block.open = !Append(piece, &block.bytes, &block.length);
  if (block.open) return;
  out->blocks.push_back(std::move(block.bytes));
  block.bytes.clear();
}

bool UdpStream::SendReliable(const char* data, size_t length, uint64_t nowMs, Output* out) {
  if (state_ != State::kConnected || !data || length == 0 || length > static_cast<size_t>(ICom_Base::kLargestBlock)) {
    return false;
  }
  if (waitingBytes_ + length > kMostQueued) return false;
  for (size_t offset = 0; offset < length; offset += pieceBytes_) {
    const size_t count = std::min(pieceBytes_, length - offset);
    waiting_.push_back({nextSequence_, PieceDatagram(kPiece, id_, nextSequence_, static_cast<uint32_t>(length),
                                                     static_cast<uint32_t>(offset), data + offset, count)});
    ++nextSequence_;
  }
  waitingBytes_ += length;
  Fill(nowMs, out);
  return true;
}

bool UdpStream::SendUnreliable(const char* data, size_t length, uint64_t nowMs, Output* out) {
  if (state_ != State::kConnected || !data || length == 0 || length > static_cast<size_t>(ICom_Base::kLargestBlock)) {
    return false;
  }
  const uint32_t number = nextDatagram_++;
  for (size_t offset = 0; offset < length; offset += pieceBytes_) {
    const size_t count = std::min(pieceBytes_, length - offset);
    Send(PieceDatagram(kDatagram, id_, number, static_cast<uint32_t>(length), static_cast<uint32_t>(offset),
                       data + offset, count),
         nowMs, out);
  }
  return true;
}

// Moves waiting pieces into the window and sends them.
void UdpStream::Fill(uint64_t nowMs, Output* out) {
  if (inFlight_.empty()) oldestSentAt_ = nowMs;
  const size_t window = std::max<size_t>(1, kWindowBytes / pieceBytes_);
  while (inFlight_.size() < window && !waiting_.empty()) {
    Piece piece = std::move(waiting_.front());
    waiting_.pop_front();
    waitingBytes_ -= std::min(waitingBytes_, piece.datagram.size() - kHeader);
    Send(piece.datagram, nowMs, out);
    inFlight_.push_back(std::move(piece));
  }
}

void UdpStream::Tick(uint64_t nowMs, Output* out) {
  if (state_ == State::kEnded) return;
  if (state_ == State::kConnecting) {
    if (nowMs - lastSent_ >= kHelloEveryMs) Send(Control(kHello), nowMs, out);
    return;
  }
  if (nowMs - lastHeard_ >= kSilenceMs) {
    Lose(out);
    return;
  }
  if (!inFlight_.empty() && nowMs - oldestSentAt_ >= kResendAfterMs) {
    oldestSentAt_ = nowMs;
    for (const Piece& piece : inFlight_) Send(piece.datagram, nowMs, out);
  }
  if (nowMs - lastSent_ >= kAliveEveryMs) Send(Control(kAlive), nowMs, out);
}

uint64_t UdpStream::NextDueMs() const {
  if (state_ == State::kConnecting) return lastSent_ + kHelloEveryMs;
  uint64_t due = std::min(lastHeard_ + kSilenceMs, lastSent_ + kAliveEveryMs);
  if (!inFlight_.empty()) due = std::min(due, oldestSentAt_ + kResendAfterMs);
  return due;
}

void UdpStreamHost::Receive(const Peer& from, const char* data, size_t length, uint64_t nowMs, Outputs* out) {
  auto found = connections_.find(from);
  const uint32_t hello = UdpStream::HelloId(data, length);
  if (hello != 0 && (found == connections_.end() || found->second.Id() != hello)) {
    if (found != connections_.end()) connections_.erase(found);
    found = connections_.emplace(from, UdpStream(UdpStream::Role::kServer, hello, nowMs)).first;
  }
  if (found == connections_.end()) return;
  UdpStream::Output output;
  found->second.Receive(data, length, nowMs, &output);
  if (found->second.Ended()) connections_.erase(found);
  out->emplace_back(from, std::move(output));
}

void UdpStreamHost::Tick(uint64_t nowMs, Outputs* out) {
  for (auto connection = connections_.begin(); connection != connections_.end();) {
    UdpStream::Output output;
    connection->second.Tick(nowMs, &output);
    if (!output.datagrams.empty() || output.lost) out->emplace_back(connection->first, std::move(output));
    connection = connection->second.Ended() ? connections_.erase(connection) : std::next(connection);
  }
}

bool UdpStreamHost::Send(const Peer& to, const char* data, size_t length, bool reliable, uint64_t nowMs,
                         Outputs* out) {
  const auto found = connections_.find(to);
  if (found == connections_.end()) return false;
  UdpStream::Output output;
  const bool sent = reliable ? found->second.SendReliable(data, length, nowMs, &output)
                             : found->second.SendUnreliable(data, length, nowMs, &output);
  out->emplace_back(to, std::move(output));
  return sent;
}

uint64_t UdpStreamHost::NextDueMs() const {
  uint64_t due = UINT64_MAX;
  for (const auto& connection : connections_) due = std::min(due, connection.second.NextDueMs());
  return due;
}

void UdpStreamHost::Close(const Peer& to, Outputs* out) {
  const auto found = connections_.find(to);
  if (found == connections_.end()) return;
  UdpStream::Output output;
  found->second.Close(&output);
  connections_.erase(found);
  out->emplace_back(to, std::move(output));
}

std::vector<UdpStreamHost::Peer> UdpStreamHost::Peers() const {
  std::vector<Peer> peers;
  for (const auto& connection : connections_) peers.push_back(connection.first);
  return peers;
}
