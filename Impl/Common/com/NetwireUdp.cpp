#include "Common/com/NetwireUdp.h"

#include <random>

#include "Common/com/ComManager.h"
#include "Platform/kernel/Clock.h"
#include "Platform/winsock/Sockets.h"

namespace {

uint64_t Now() { return Platform::GetClock().NowMs(); }

uint32_t NewConnectionId() {
  std::random_device random;
  std::uniform_int_distribution<uint32_t> pick(1, UINT32_MAX);
  return pick(random);
}

}  // namespace

// The receive buffer is only ever raised: the system's default already holds more than a
// window of pieces, which a small buffer sized for a stream would drop.
static void RaiseReceiveBuffer(SOCKET s, int wanted) {
  int current = 0;
  int size = sizeof current;
  if (getsockopt(s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<char*>(&current), &size) == 0 && wanted <= current) {
    return;
  }
  setsockopt(s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&wanted), sizeof wanted);
}

int NetwireUdp::SF_Connect(int /*mode*/) {
  SF_Close();
  const SOCKET s = WSASocketW(AF_INET, SOCK_DGRAM, IPPROTO_UDP, nullptr, 0, 0);
  if (s == INVALID_SOCKET) {
    CCom_Manager::SaveError(WSAGetLastError());
    return 0;
  }
  if (recvBuffer_ > 0) RaiseReceiveBuffer(s, recvBuffer_);
  const sockaddr_in peer = Peer();
  // Aimed at the server, the socket takes only its datagrams and hears of a refusal.
  if (connect(s, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0) {
    CCom_Manager::SaveError(WSAGetLastError());
    closesocket(s);
    return 0;
  }
  std::unique_lock<std::mutex> hold(lock_);
  socket_ = s;
  closing_ = false;
  refused_ = false;
  // The send block is the size of a piece (the stream bounds it).
  const size_t piece = sendBlock_ ? sendBlock_ : UdpStream::kDefaultPiece;
  stream_ = std::make_unique<UdpStream>(UdpStream::Role::kClient, NewConnectionId(), Now(), piece);
  UdpStream::Output out;
  stream_->Start(Now(), &out);
  Transmit(&out);
  reader_ = std::thread(&NetwireUdp::Read, this, s);
  timer_ = std::thread(&NetwireUdp::Time, this);
  const DWORD timeout = static_cast<DWORD>(connectTimeout_ > 0 ? connectTimeout_ : kDefaultConnectMs);
  Platform::TimedWait(wake_, hold, timeout, [&] { return stream_->Connected() || refused_; });
  if (stream_->Connected()) return 1;
  CCom_Manager::SaveError(refused_ ? WSAECONNREFUSED : WSAETIMEDOUT);
  hold.unlock();
  SF_Close();
  return 0;
}

void NetwireUdp::SF_Close() {
  SOCKET s;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (stream_ && socket_ != INVALID_SOCKET) {
      UdpStream::Output out;
      stream_->Close(&out);
      Transmit(&out);
    }
    s = socket_;
    socket_ = INVALID_SOCKET;
    closing_ = true;
  }
  wake_.notify_all();
  if (s != INVALID_SOCKET) closesocket(s);  // ends the reader's blocking receive
  if (reader_.joinable()) reader_.join();
  if (timer_.joinable()) timer_.join();
  std::lock_guard<std::mutex> hold(lock_);
  stream_.reset();
}

int NetwireUdp::IO_TCPSend(const char* data, int len, int /*priority*/, int /*timeout*/) {
  return Send(data, len, true);
}

int NetwireUdp::IO_UDPSend(const char* data, int len, int /*timeout*/) { return Send(data, len, false); }

int NetwireUdp::Send(const char* data, int len, bool reliable) {
  if (!data || len <= 0) return 0;
  std::lock_guard<std::mutex> hold(lock_);
  if (!stream_ || closing_) return 0;
  UdpStream::Output out;
  const size_t length = static_cast<size_t>(len);
  const bool queued = reliable ? stream_->SendReliable(data, length, Now(), &out)
                               : stream_->SendUnreliable(data, length, Now(), &out);
  Transmit(&out);
  ++changes_;
  wake_.notify_all();
  return queued ? 1 : 0;
}

void NetwireUdp::Transmit(UdpStream::Output* out) {
  // A datagram the system does not take is lost as on the wire; the stream sends it again.
  for (const std::string& datagram : out->datagrams) send(socket_, datagram.data(), static_cast<int>(datagram.size()), 0);
  out->datagrams.clear();
}

void NetwireUdp::Deliver(const UdpStream::Output& out) {
  if (!receiver_) return;
  for (const std::string& block : out.blocks) {
    receiver_->ON_RecvData(block.data(), static_cast<int>(block.size()), this, nullptr);
  }
  if (out.lost) receiver_->ON_ConnectClosed(this, nullptr);
}

void NetwireUdp::Read(SOCKET s) {
  std::string datagram(65536, '\0');
  while (true) {
    const int got = recv(s, &datagram[0], static_cast<int>(datagram.size()), 0);
    const int error = got < 0 ? WSAGetLastError() : 0;
    std::unique_lock<std::mutex> hold(lock_);
    if (closing_) return;
    if (got < 0 && error != WSAECONNREFUSED) return;
    UdpStream::Output out;
    if (got < 0) {
      // Nobody listens at the server's port: the connect ends at once, a connection goes silent.
      refused_ = !stream_->Connected();
    } else {
      stream_->Receive(datagram.data(), static_cast<size_t>(got), Now(), &out);
      Transmit(&out);
    }
    ++changes_;
    wake_.notify_all();
    hold.unlock();
    Deliver(out);
  }
}

void NetwireUdp::Time() {
  std::unique_lock<std::mutex> hold(lock_);
  while (!closing_) {
    const uint64_t now = Now();
    const uint64_t due = stream_->NextDueMs();
    if (stream_->Ended()) {
      wake_.wait(hold, [&] { return closing_; });
      return;
    }
    if (now < due) {
      const unsigned seen = changes_;
      Platform::TimedWait(wake_, hold, static_cast<DWORD>(due - now), [&] { return closing_ || changes_ != seen; });
      continue;
    }
    UdpStream::Output out;
    stream_->Tick(now, &out);
    Transmit(&out);
    if (!out.lost) continue;
    hold.unlock();
    Deliver(out);
    hold.lock();
  }
}
