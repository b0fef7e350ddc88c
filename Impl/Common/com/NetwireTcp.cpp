#include "Common/com/NetwireTcp.h"

#include "Common/com/ComManager.h"
#include "Platform/winsock/Sockets.h"

namespace {

bool SendAll(SOCKET s, const char* data, size_t length) {
  while (length > 0) {
    const int sent = send(s, data, static_cast<int>(length), 0);
    if (sent <= 0) return false;
    data += sent;
    length -= static_cast<size_t>(sent);
  }
  return true;
}

bool RecvAll(SOCKET s, char* data, size_t length) {
  while (length > 0) {
    const int got = recv(s, data, static_cast<int>(length), 0);
    if (got <= 0) return false;
    data += got;
    length -= static_cast<size_t>(got);
  }
  return true;
}

}  // namespace

int NetwireTcp::SF_Connect(int /*mode*/) {
  SF_Close();
  const SOCKET s = WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, 0);
  if (s == INVALID_SOCKET) {
    CCom_Manager::SaveError(WSAGetLastError());
    return 0;
  }
  if (recvBuffer_ > 0) {
    setsockopt(s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&recvBuffer_), sizeof recvBuffer_);
  }
  const DWORD timeout = static_cast<DWORD>(connectTimeout_);
  setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
  // The writer hands whole blocks to the system, which cuts them as it likes: no send block.
  const sockaddr_in peer = Peer();
  if (connect(s, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0) {
    CCom_Manager::SaveError(WSAGetLastError());
    closesocket(s);
    return 0;
  }
  const DWORD forever = 0;  // the time-out bounded the connect only
  setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&forever), sizeof forever);
  std::lock_guard<std::mutex> hold(lock_);
  socket_ = s;
  closing_ = false;
  reader_ = std::thread(&NetwireTcp::Read, this, s);
  writer_ = std::thread(&NetwireTcp::Write, this, s);
  return 1;
}

void NetwireTcp::SF_Close() {
  SOCKET s;
  {
    std::lock_guard<std::mutex> hold(lock_);
    s = socket_;
    socket_ = INVALID_SOCKET;
    closing_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  if (s != INVALID_SOCKET) closesocket(s);  // ends the threads' blocking calls
  if (reader_.joinable()) reader_.join();
  if (writer_.joinable()) writer_.join();
}

int NetwireTcp::IO_TCPSend(const char* data, int len, int /*priority*/, int /*timeout*/) {
  return Queue(data, len, false);
}

int NetwireTcp::IO_UDPSend(const char* data, int len, int /*timeout*/) {
  return Queue(data, len, type_ == 1);
}

int NetwireTcp::Queue(const char* data, int len, bool droppable) {
  if (!data || len <= 0 || len > kLargestBlock) return 0;
  std::lock_guard<std::mutex> hold(lock_);
  if (socket_ == INVALID_SOCKET) return 0;
  if (droppable && queue_.size() >= static_cast<size_t>(kMostWaiting)) return 0;
  std::string framed(4, '\0');
  for (int i = 0; i < 4; ++i) framed[i] = static_cast<char>(static_cast<uint32_t>(len) >> (8 * i) & 0xFF);
  framed.append(data, static_cast<size_t>(len));
  queue_.push_back(std::move(framed));
  wake_.notify_one();
  return 1;
}

void NetwireTcp::Write(SOCKET s) {
  std::unique_lock<std::mutex> hold(lock_);
  while (true) {
    wake_.wait(hold, [&] { return closing_ || !queue_.empty(); });
    if (closing_) return;
    const std::string block = std::move(queue_.front());
    queue_.pop_front();
    hold.unlock();
    const bool sent = SendAll(s, block.data(), block.size());
    hold.lock();
    if (!sent) return;  // the reader reports the loss
  }
}

void NetwireTcp::Read(SOCKET s) {
  std::string block;
  while (true) {
    char length[4];
    if (!RecvAll(s, length, sizeof length)) break;
    uint32_t size = 0;
    for (int i = 3; i >= 0; --i) size = size << 8 | static_cast<unsigned char>(length[i]);
    if (size == 0 || size > static_cast<uint32_t>(kLargestBlock)) break;  // not our peer
    block.resize(size);
    if (!RecvAll(s, &block[0], size)) break;
    if (receiver_) receiver_->ON_RecvData(block.data(), static_cast<int>(size), this, nullptr);
  }
  bool lost;
  {
    std::lock_guard<std::mutex> hold(lock_);
    lost = !closing_;
  }
  if (lost && receiver_) receiver_->ON_ConnectClosed(this, nullptr);
}
