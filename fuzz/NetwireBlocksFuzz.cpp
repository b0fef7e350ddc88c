// The socket library's TCP sockets (types 1 and 9) reading what a peer sends: a socket connected
// to a listener of this target on loopback, which writes the input to it in pieces of the size the
// first byte picks and then closes. Promises: the blocks handed on are the stream's blocks (each
// behind its u32 length), whole, in order, none lost or twice; reading ends at the first length
// that is no block's (0, or above the largest); and the end of the connection is reported once,
// after the last block.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "Common/com/ComManager.h"
#include "FuzzTarget.h"
#include "Platform/winsock/Sockets.h"
#include "Tessel/net/engine/NetHelper.h"
#include "Tessel/net/engine/SocketAddress.h"

namespace {

// The peer the sockets connect to: it accepts one connection at a time.
class Listener {
 public:
  Listener() {
    CCom_Manager::IO_InitManager(0, 0, 0);
    socket_ = WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, 0);
    sockaddr_in at{};
    Netlib::SocketAddress(0x7F000001, 0).ToSockaddr(&at);
    bind(socket_, reinterpret_cast<const sockaddr*>(&at), sizeof at);
    listen(socket_, 4);
    NetHelper::GetLocalAddress(socket_, &address_);
  }
  SOCKET Accept() const { return accept(socket_, nullptr, nullptr); }
  const Netlib::SocketAddress& Address() const { return address_; }

 private:
  SOCKET socket_ = INVALID_SOCKET;
  Netlib::SocketAddress address_;
};

class Receiver : public ICom_Reciver {
 public:
  void ON_RecvData(const char* data, int len, ICom_Base*, void*) override {
    std::lock_guard<std::mutex> hold(lock_);
    FUZZ_CHECK(!closed_ && data && len > 0 && len <= ICom_Base::kLargestBlock);
    blocks_.emplace_back(data, static_cast<size_t>(len));
  }
  void ON_ConnectClosed(ICom_Base*, void*) override {
    std::lock_guard<std::mutex> hold(lock_);
    FUZZ_CHECK(!closed_);
    closed_ = true;
    done_.notify_all();
  }
  // The blocks, once the end was reported: a socket that never reports it fails the input.
  std::vector<std::string> Ended() {
    std::unique_lock<std::mutex> hold(lock_);
    FUZZ_CHECK(done_.wait_for(hold, std::chrono::seconds(20), [&] { return closed_; }));
    return blocks_;
  }

 private:
  std::mutex lock_;
  std::condition_variable done_;
  bool closed_ = false;
  std::vector<std::string> blocks_;
};

// The stream's blocks by its framing, up to the first length that is none or a block cut off.
std::vector<std::string> Expected(const std::string& stream) {
  std::vector<std::string> blocks;
  for (size_t at = 0; stream.size() - at >= 4;) {
    const auto* b = reinterpret_cast<const unsigned char*>(stream.data() + at);
    const uint32_t length = b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
    if (length == 0 || length > static_cast<uint32_t>(ICom_Base::kLargestBlock)) break;
    if (stream.size() - at - 4 < length) break;
    blocks.push_back(stream.substr(at + 4, length));
    at += 4 + length;
  }
  return blocks;
}

// In at most about 64 sends, however small the piece.
void SendAll(SOCKET s, const std::string& bytes, size_t piece) {
  piece = std::max(piece, bytes.size() / 64);
  for (size_t at = 0; at < bytes.size();) {
    const int sent = send(s, bytes.data() + at, static_cast<int>(std::min(piece, bytes.size() - at)), 0);
    if (sent <= 0) return;  // the socket stopped reading and closed
    at += static_cast<size_t>(sent);
  }
}

const size_t kPieces[] = {1, 3, 4, 5, 100, 4096, 65536};

std::string Block(const std::string& bytes) {
  const uint32_t n = static_cast<uint32_t>(bytes.size());
  return std::string{static_cast<char>(n), static_cast<char>(n >> 8), static_cast<char>(n >> 16),
                     static_cast<char>(n >> 24)} + bytes;
}

}  // namespace

TESSEL_FUZZ_TARGET(NetwireBlocks) {
  static const Listener listener;
  if (size < 1) return 0;
  const int type = data[0] & 1 ? CCom_Manager::kTcpClient : CCom_Manager::kTcpClient2;
  const size_t piece = kPieces[(data[0] >> 1) % (sizeof kPieces / sizeof kPieces[0])];
  const std::string stream = Fuzz::Bytes(data + 1, size - 1);
  Receiver receiver;
  ICom_Base* socket = CCom_Manager::IO_CreateInstace(type);
  socket->IO_SetParam(ICom_Base::kParamReceiver, reinterpret_cast<intptr_t>(&receiver));
  socket->IO_SetParam(ICom_Base::kParamAddress, listener.Address().NetAddress());
  socket->IO_SetParam(ICom_Base::kParamPort, listener.Address().NetPort());
  FUZZ_CHECK(socket->SF_Connect(0));
  const SOCKET peer = listener.Accept();
  SendAll(peer, stream, piece);
  closesocket(peer);
  const std::vector<std::string> blocks = receiver.Ended();
  CCom_Manager::IO_DestroyInstace(socket);
  FUZZ_CHECK(blocks == Expected(stream));
  return 0;
}

TESSEL_FUZZ_SEEDS(NetwireBlocks) {
  const std::string blocks = Block("a") + Block(std::string(5000, 'b')) + Block("\0\1\2");
  return {std::string(1, '\x01') + blocks, std::string(1, '\x0a') + blocks + Block(""),
          std::string(1, '\x04') + blocks + std::string("\xff\xff\xff\x7f", 4)};
}
